#pragma once
// The age popup's controller: an age shown between a left and a right button, "---" until the first
// step. The age is only displayed; it is not stored or sent. Closing is the wrapper's (WrapperChoiseAge).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace mygame::sdk {

class ChooseAgeCtr : public engine::Component {
public:
    engine::Weak<engine::Text> Agetxt;
    engine::Weak<engine::Button> ConfirmBtn;
    engine::Weak<engine::Button> LeftBtn;
    engine::Weak<engine::Button> RightBtn;
    int32_t minValue = 6;   // scene settings
    int32_t maxValue = 99;
    int32_t currValue = 18;

    void start() override;
    // One year down or up, kept within minValue ... maxValue, and shown.
    void PreClick();
    void NextClick();

private:
    void step(int32_t delta);
};

}  // namespace mygame::sdk
