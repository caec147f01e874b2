/*
 * Both arrow buttons feed one signed step, which moves the age, limits it and rewrites the label.
 */
#include "sdk/core/ChooseAgeCtr.h"

#include <algorithm>
#include <string>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace mygame::sdk {

void ChooseAgeCtr::start() {
    // A widget that is unset or already gone is skipped, so the age still steps without its label.
    if (engine::Text* text = Agetxt.get()) text->setText("---");
    if (engine::Button* left = LeftBtn.get()) left->onClick().addListener([this] { PreClick(); });
    if (engine::Button* right = RightBtn.get()) right->onClick().addListener([this] { NextClick(); });
}

void ChooseAgeCtr::PreClick() { step(-1); }
void ChooseAgeCtr::NextClick() { step(1); }

void ChooseAgeCtr::step(int32_t delta) {
    // Limits set the wrong way round count as one value, the lower one.
    const int32_t low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // Widened to 64 bits so the sum cannot overflow before the clamp; with the default limits, 99
    // + 1 gives 100 and is stored as 99.
    const int64_t next = static_cast<int64_t>(currValue) + delta;
    currValue = static_cast<int32_t>(std::clamp<int64_t>(next, low, high));
    if (engine::Text* text = Agetxt.get()) text->setText(std::to_string(currValue));
}

}  // namespace mygame::sdk
