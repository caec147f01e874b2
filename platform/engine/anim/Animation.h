#pragma once
// Legacy animation: clips kept by name on an Animation component and played one at a time.
//
// A clip has a name, a length in seconds, a wrap mode, and optional curves: keyframed float values of
// named properties. The component binds property names to setters on its object; while a clip plays,
// each frame samples its curves at the clip's time and writes the bound properties. A clip without
// curves still plays: it then only measures time (a popup waits for its hide clip's length).
//
//   auto show = engine::AnimationClip::create("PopupShow", 0.25);
//   show->addCurve("scale", {{0.0, 0.8f}, {0.25, 1.0f}});
//   auto& anim = popup.addComponent<engine::Animation>();
//   anim.bindProperty("scale", [&](float s) { rect.setScale(s); });
//   anim.addClip(show, show->name());
//   anim.play("PopupShow");
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct Keyframe {
    double time = 0.0;
    float value = 0.0f;
};

enum class WrapMode {
    Once,          // plays to its end, writes the last values and stops
    Loop,          // starts again at its end
    PingPong,      // plays forwards, then backwards, and so on
    ClampForever,  // plays to its end and stays playing there
};

class AnimationClip {
public:
    struct Curve {
        std::string property;
        std::vector<Keyframe> keys;  // sorted by time
    };

    // A length that is not a finite number of seconds, 0 or more, counts as 0.
    static std::shared_ptr<AnimationClip> create(std::string name, double length, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode wrap) { wrap_ = wrap; }

    // Adds (or replaces) the curve of `property`; keys are sorted by time.
    AnimationClip& addCurve(std::string property, std::vector<Keyframe> keys);
    const std::vector<Curve>& curves() const { return curves_; }
    // A curve's value at `time`: linear between keys, the first key's value before it, the last's after.
    static float evaluate(const std::vector<Keyframe>& keys, double time);

private:
    AnimationClip() = default;
    std::string name_;
    double length_ = 0.0;
    WrapMode wrap_ = WrapMode::Once;
    std::vector<Curve> curves_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class Animation : public Component {
public:
    // Keeps `clip` under `name`, replacing a clip of that name (and stopping it when it plays). A null clip
    // or an empty name is refused with a log line.
    void addClip(AnimationClipPtr clip, std::string name);
    void addClip(AnimationClipPtr clip);  // under the clip's own name
    void removeClip(std::string_view name);
    // The clip kept under `name`, or null.
    AnimationClipPtr getClip(std::string_view name) const;
    size_t clipCount() const { return clips_.size(); }

    // The default clip, played by play() without a name.
    const AnimationClipPtr& clip() const { return defaultClip_; }
    void setClip(AnimationClipPtr clip) { defaultClip_ = std::move(clip); }

    // Plays the clip kept under `name` from its start, stopping any other; its first values are written at
    // once and its time advances from the next frame on, by scaled frame time. An unknown name is refused
    // with a log line (false).
    bool play(std::string_view name);
    // Plays the default clip; false (with a log line) when there is none.
    bool play();
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playingName_ == name; }
    // The name of the playing clip, empty when none plays.
    const std::string& playingName() const { return playing_ ? playingName_ : empty_; }
    // Seconds into the playing clip.
    double time() const { return time_; }

    // Writes `property` whenever a playing clip has a curve for it.
    void bindProperty(std::string property, std::function<void(float)> setter);
    // Writes the playing clip's values at its current time.
    void sample();

    void update() override;

private:
    std::map<std::string, AnimationClipPtr, std::less<>> clips_;
    std::map<std::string, std::function<void(float)>, std::less<>> bindings_;
    AnimationClipPtr defaultClip_;
    AnimationClipPtr playing_;
    std::string playingName_;
    double time_ = 0.0;
    int64_t startedFrame_ = -1;
    std::string empty_;
};

}  // namespace engine
