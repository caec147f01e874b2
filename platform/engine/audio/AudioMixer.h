#pragma once
// The audio mixer: a tree of groups under a master group, each with a volume in dB, and exposed
// parameters that name a group's volume so that game code can set it by name.
//
//   auto mixer = engine::AudioMixer::create("Stage");
//   auto slot1 = mixer->addGroup("Slot1");
//   mixer->exposeVolume("SoundQuil1", slot1);
//   source.setOutputAudioMixerGroup(slot1);
//   mixer->setFloat("SoundQuil1", -80.0f);   // silent from the next rendered sample on
//
// Volumes are in dB, clamped to [kSilenceDb, kMaxDb]; kSilenceDb (-80) and below is silence (gain 0), any
// other value a gain of 10^(dB/20). A group's gain applies to everything routed to it and to its
// sub-groups. A change of volume is ramped over kRampFrames output frames, so that muting a sounding
// group does not click; a group that nothing sounded through in the last rendered block takes a new
// volume at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;
class AudioRenderer;

class AudioMixerGroup {
public:
    static constexpr float kSilenceDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    static constexpr int kRampFrames = 64;

    // Use AudioMixer::addGroup.
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return name_; }
    // The mixer that made the group; null once the mixer is gone (the group still mixes).
    std::shared_ptr<AudioMixer> mixer() const { return mixer_.lock(); }
    // Null for the master group.
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    float volumeDb() const { return volumeDb_; }
    // Clamped to [kSilenceDb, kMaxDb]; a non-finite value is refused with a log line.
    void setVolumeDb(float dB);
    // The linear gain of this group alone (0 at kSilenceDb and below).
    float gain() const { return targetGain_; }

    // dB to linear gain and back, as the mixer applies them.
    static float dbToGain(float dB);
    static float gainToDb(float gain);

private:
    friend class AudioRenderer;

    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioMixerGroup> parent_;
    int depth_ = 0;
    float volumeDb_ = 0.0f;
    float targetGain_ = 1.0f;

    // Render state, kept by the renderer.
    float currentGain_ = 1.0f;
    float rampTarget_ = 1.0f;
    float rampStep_ = 0.0f;
    int rampLeft_ = 0;
    uint64_t epoch_ = 0;  // the last block the group took part in
    // Where what is routed to the group goes in the current block, and at what gain: its own bus while
    // it ramps, else (folded away) its parent's destination at its gain times the parent's.
    float* sinkBus_ = nullptr;
    float sinkGain_ = 1.0f;
    // For a group that ramps: where its bus goes, and at what gain besides the ramp's.
    float* outBus_ = nullptr;
    float outGain_ = 1.0f;
    std::vector<float> bus_;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> create(std::string name);

    const std::string& name() const { return name_; }
    const AudioMixerGroupPtr& master() const { return groups_.front(); }

    // A new group under `parent` (null: the master group). Refused (null, with a log line) when `parent`
    // belongs to another mixer.
    AudioMixerGroupPtr addGroup(std::string name, const AudioMixerGroupPtr& parent = nullptr);
    // The first group with this name, master included; null when there is none.
    AudioMixerGroupPtr findGroup(std::string_view name) const;
    // Every group in creation order, the master first.
    const std::vector<AudioMixerGroupPtr>& groups() const { return groups_; }

    // Exposes the volume of `group` under `parameter`. Refused (false, with a log line) for an empty or
    // already exposed name, or a group of another mixer.
    bool exposeVolume(std::string parameter, const AudioMixerGroupPtr& group);
    bool hasParameter(std::string_view parameter) const;
    std::vector<std::string> parameters() const;

    // Sets an exposed parameter, in dB. Unknown names and non-finite values are refused with a log line.
    bool setFloat(std::string_view parameter, float value);
    // Reads an exposed parameter into `value`; false (and `value` untouched) for an unknown name.
    bool getFloat(std::string_view parameter, float& value) const;
    // Returns an exposed parameter to its default, 0 dB.
    bool clearFloat(std::string_view parameter);

    // Use create(): a mixer must be owned by a shared pointer.
    struct Token {
        explicit Token() = default;
    };
    AudioMixer(Token, std::string name);

private:
    std::string name_;
    std::vector<AudioMixerGroupPtr> groups_;
    std::map<std::string, AudioMixerGroupPtr, std::less<>> exposed_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
