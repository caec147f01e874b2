#include "game/UICtrl.h"

#include "platform/engine/FirstInstance.h"

namespace {

using First = engine::FirstInstance<UICtrl>;

}  // namespace

UICtrl* UICtrl::Instance() { return First::get(); }

void UICtrl::awake() {
    First::claim(*this);
}
