#pragma once
// A scripted finger for the product's demos: it plays a list of steps as a finger on the screen would,
// through the event system's pointer input (down, a move every frame, up; or a tap). Each step waits
// until its condition holds (a screen is up, a popup is shown), then for its pause in frame time, then
// touches; a step whose target cannot be found is skipped with a log line, so the script goes on. While a
// full-screen ad is on screen the finger waits for it to close itself, as a player watching it would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {
class GameObject;
}

namespace app {

struct DemoStep {
    enum class Kind { Tap, Drag };
    std::string what;
    Kind kind = Kind::Tap;
    std::function<bool()> ready;  // the step waits until this holds (unset: at once)
    double pause = 0.0;           // seconds of frame time from the moment it held
    // Where the finger goes down (tap: where it taps) and, for a drag, where it lets go; none when the
    // target is not on screen.
    std::function<std::optional<engine::Vector2>()> from;
    std::function<std::optional<engine::Vector2>()> to;
    // A step that is only needed in some runs (a second tap on a lock that the first tap's ad may have
    // opened already): without a target it is passed over quietly.
    bool optional = false;
};

class DemoFinger : public engine::Component {
public:
    static constexpr int kDragFrames = 14;

    using Script = std::function<std::vector<DemoStep>()>;

    // `script` is asked for its steps on the finger's first frame.
    explicit DemoFinger(Script script) : script_(std::move(script)) {}

    int played() const { return played_; }
    int scripted() const { return static_cast<int>(steps_.size()); }

    void update() override;

private:
    void finish(bool touched);

    Script script_;
    bool started_ = false;
    std::vector<DemoStep> steps_;
    size_t next_ = 0;
    double readyAt_ = -1.0;  // frame time at which the next step's condition held; -1: not yet
    int frame_ = -1;         // -1: between steps
    int played_ = 0;
    engine::Vector2 from_, to_;
};

// The centre of an object's rectangle in screen points, when the object is on screen.
std::optional<engine::Vector2> centreOf(const engine::GameObject* object);

}  // namespace app
