/*
 * Shows and hides a popup object, playing a clip around each change when there is one. Show stores
 * the close action, and Hide hands it back while the hide clip may still be playing, because only
 * the deactivation waits for the clip. Initialize must come first, as it finds the animation
 * component and rectangle both methods use.
 */
#include "game/PopupUI.h"

#include <utility>

#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"

void PopupUI::Initialize(UICtrl* ui) {
    uiCtrl = ui;
    anim = getComponent<engine::Animation>();
    rectTransform = engine::RectTransform::of(gameObject());
    if (auto* a = anim.get(); a && showAnimationClip && hideAnimationClip) {
        a->addClip(showAnimationClip, showAnimationClip->name());
        a->addClip(hideAnimationClip, hideAnimationClip->name());
    }
}

void PopupUI::Show(std::function<void()> close) {
    // A hide still playing its clip must not hide the popup shown again.
    cancelInvoke(kDeactiveCall);
    onClose = std::move(close);
    gameObject().setActive(true);
    if (auto* rect = rectTransform.get()) {
        rect->setAnchoredPosition({0.0f, 0.0f});
        rect->setSizeDelta({0.0f, 0.0f});
    }
    if (auto* a = anim.get(); a && showAnimationClip) a->play(showAnimationClip->name());
}

void PopupUI::Hide() {
    if (auto* a = anim.get(); a && hideAnimationClip) {
        a->play(hideAnimationClip->name());
        // The delay is the clip's length as the component knows it, and 0 when it holds no clip of
        // that name.
        invoke(kDeactiveCall, GetAnimationClipDuration(hideAnimationClip), [this] { Deactive(); });
    } else {
        Deactive();
    }
    // Moved out and cleared before the call, so a close action that shows this popup again can
    // store a new one without losing it.
    auto close = std::move(onClose);
    onClose = nullptr;
    if (close) close();
}

double PopupUI::GetAnimationClipDuration(const engine::AnimationClipPtr& clip) const {
    const auto* a = anim.get();
    if (!a || !clip) return 0.0;
    const auto kept = a->getClip(clip->name());
    return kept ? kept->length() : 0.0;
}

void PopupUI::Deactive() { gameObject().setActive(false); }
