#include "game/UICtrl.h"

namespace {

engine::Weak<UICtrl>& firstInstance() {
    static engine::Weak<UICtrl> instance;
    return instance;
}

}  // namespace

UICtrl* UICtrl::Instance() { return firstInstance().get(); }

void UICtrl::awake() {
    if (!firstInstance()) firstInstance() = engine::Weak<UICtrl>(this);
}
