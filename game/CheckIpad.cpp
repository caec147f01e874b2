/*
 * Sets the match factor once, at creation; an object without a CanvasScaler is left as it is.
 */
#include "game/CheckIpad.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "sdk/core/SdkUtil.h"

void CheckIpad::awake() {
    if (auto* scaler = getComponent<engine::CanvasScaler>())
        scaler->setMatchWidthOrHeight(mygame::sdk::SdkUtil::isiPad() ? 1.0f : 0.0f);
}
