#pragma once
// Skeletal animation, as a state model: which skin a character wears, which animation each track plays
// (looping or once, cross-faded from the previous one over a mix duration), how far each has come, the
// time scale and the tint. There are no bones here; what a renderer would draw is pose(): per track the
// animation, its time and its weight.
//
//   auto data = std::make_shared<engine::SkeletonData>("Character");
//   data->addSkin("default").addSkin("drum").addAnimation("Base/Pick", 0.5).addAnimation("Drum/Hit", 2.0);
//   auto& character = object.addComponent<engine::SkeletonAnimation>(data);
//   character.setSkin("drum");
//   character.setAnimation(0, "Drum/Hit", true)->setMixDuration(0.1);
//
// The component advances itself every frame by the scaled frame time × its time scale; update(delta)
// advances it by hand (also scaled by its time scale). An unknown skin or animation is refused with a
// log line and changes nothing.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// A character's skins and animations, shared by every component that shows it.
class SkeletonData {
public:
    struct AnimationInfo {
        std::string name;
        double duration = 0.0;  // seconds
    };

    explicit SkeletonData(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    SkeletonData& addSkin(std::string name);
    // A duration that is not a finite number of seconds, 0 or more, counts as 0.
    SkeletonData& addAnimation(std::string name, double duration);
    bool hasSkin(std::string_view name) const;
    const AnimationInfo* findAnimation(std::string_view name) const;
    const std::vector<std::string>& skins() const { return skins_; }
    const std::deque<AnimationInfo>& animations() const { return animations_; }
    // The mix duration a new track entry starts with.
    double defaultMix() const { return defaultMix_; }
    SkeletonData& setDefaultMix(double seconds);

private:
    std::string name_;
    std::vector<std::string> skins_;
    std::deque<AnimationInfo> animations_;  // a deque: entries point at their animation while more are added
    double defaultMix_ = 0.0;
};

// One animation on one track.
class TrackEntry {
public:
    const std::string& animationName() const { return animation_->name; }
    double animationDuration() const { return animation_->duration; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // Seconds over which this entry fades in over the one it replaced.
    double mixDuration() const { return mixDuration_; }
    void setMixDuration(double seconds);
    // Seconds of the mix gone by.
    double mixTime() const { return mixTime_; }
    // The entry this one is fading in over, while the mix lasts; null otherwise.
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }
    // This entry's weight against the one it fades in over: mixTime / mixDuration, 1 once the mix is over.
    float mixAlpha() const;

    // Seconds since the entry started (negative while a queued entry's delay runs).
    double trackTime() const { return trackTime_; }
    // The time within the animation: wrapped for a loop, held at its end otherwise.
    double animationTime() const;
    // Played to its end at least once.
    bool isComplete() const { return trackTime_ >= animation_->duration; }
    // For a queued entry: seconds after the previous entry's start at which it starts.
    double delay() const { return delay_; }

    // Called each time the animation reaches its end (every pass of a loop).
    std::function<void(TrackEntry&)> onComplete;

private:
    friend class SkeletonAnimation;
    const SkeletonData::AnimationInfo* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    double mixDuration_ = 0.0;
    double mixTime_ = 0.0;
    double trackTime_ = 0.0;
    double delay_ = 0.0;
    std::shared_ptr<TrackEntry> mixingFrom_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class SkeletonAnimation : public Component {
public:
    static constexpr int kMaxTracks = 16;

    struct Tint {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        bool operator==(const Tint&) const = default;
    };
    // What a renderer would draw of one track: an animation at a time, with a weight (a track fading from
    // one animation to another shows two layers whose weights add up to 1).
    struct PoseLayer {
        int track = 0;
        const SkeletonData::AnimationInfo* animation = nullptr;
        double time = 0.0;
        float weight = 1.0f;
    };

    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data = nullptr);

    // A new character: tracks cleared, the setup pose, its default skin ("default" when it has one,
    // else its first).
    void setData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }

    const std::string& skin() const { return skin_; }
    bool setSkin(std::string_view name);

    // Sets `name` on `track` now, looping or once; the entry it replaces fades out over the new entry's
    // mix duration (the character's default mix until set). Null (with a log line) for an unknown
    // animation or a track outside 0..kMaxTracks-1.
    TrackEntryPtr setAnimation(int track, std::string_view name, bool loop);
    // Queues `name` on `track` after what is set or queued there: with `delay` 0 or less it starts when
    // the last one ends (a loop's current pass), plus `delay`; with a positive `delay`, that many seconds
    // after the last one's start. On an empty track it starts after `delay`.
    TrackEntryPtr addAnimation(int track, std::string_view name, bool loop, double delay = 0.0);
    // Empties a track (current and queued entries).
    void clearTrack(int track);
    void clearTracks();
    // The entry playing on `track`, or null.
    TrackEntryPtr current(int track) const;
    size_t queuedCount(int track) const;

    double timeScale() const { return timeScale_; }
    // A negative or non-finite scale is refused with a log line; 0 freezes the character.
    void setTimeScale(double scale);

    const Tint& color() const { return tint_; }
    void setColor(float r, float g, float b, float a = 1.0f) { tint_ = Tint{r, g, b, a}; }
    // Any colour type with r, g, b and a members.
    template <typename C>
        requires requires(const C& c) { c.r; c.g; c.b; c.a; }
    void setColor(const C& c) {
        setColor(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a));
    }

    // Advances every track by `delta` × timeScale() seconds (a negative delta counts as 0), then
    // applies the tracks to the pose.
    void update(double delta);
    void update() override;

    // Makes the pose what the tracks say now.
    void apply();
    // Returns the pose to the setup pose: no animation shown until the next apply (or update).
    void setToSetupPose() { pose_.clear(); }
    const std::vector<PoseLayer>& pose() const { return pose_; }

private:
    struct Track {
        TrackEntryPtr current;
        std::vector<TrackEntryPtr> queue;
    };
    const SkeletonData::AnimationInfo* lookUp(std::string_view name, int track, const char* operation) const;
    TrackEntryPtr makeEntry(const SkeletonData::AnimationInfo& info, int track, bool loop) const;

    std::shared_ptr<const SkeletonData> data_;
    std::string skin_;
    std::vector<Track> tracks_;
    double timeScale_ = 1.0;
    Tint tint_;
    std::vector<PoseLayer> pose_;
};

}  // namespace engine
