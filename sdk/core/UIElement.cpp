/*
 * Keeps an element's place among its siblings and runs its show and hide clips. takePlaceAndClips
 * comes first: until it sets mTransform, SortOrder answers the last stored index and the moving
 * methods do nothing. The clip steps look the clip up in the player by name, and a show ends
 * through a delayed call to OnShowFinish.
 */
#include "sdk/core/UIElement.h"

#include "platform/engine/Time.h"

namespace GamePlugins {

int UIElement::SortOrder() {
    if (mTransform) mSortOrder = mTransform->siblingIndex();
    return mSortOrder;
}

void UIElement::ChangeSortOrder(int order) {
    if (order == -1 || !mTransform) return;
    mTransform->setSiblingIndex(order);
    // Read back from the object, so mSortOrder holds the index it really got, not the one asked
    // for.
    mSortOrder = mTransform->siblingIndex();
}

void UIElement::PlaceAbove(UIElement& other) {
    if (&other == this || !other.mTransform || !mTransform ||
        other.mTransform->parent() != mTransform->parent())
        return;
    // With `other` at 4, an object at 1 goes to 4, as `other` drops to 3; an object at 6 goes to
    // 5.
    const int theirs = other.SortOrder();
    // Taking this object out first shifts the ones above it down by one.
    ChangeSortOrder(SortOrder() < theirs ? theirs : theirs + 1);
}

void UIElement::takePlaceAndClips() {
    mTransform = &gameObject();
    mSortOrder = gameObject().siblingIndex();
    if (engine::Animation* player = clipPlayer()) {
        if (showAnimationClip) player->addClip(showAnimationClip, showAnimationClip->name());
        if (hideAnimationClip) player->addClip(hideAnimationClip, hideAnimationClip->name());
    }
}

bool UIElement::hasClip(const engine::AnimationClipPtr& clip) const {
    engine::Animation* player = clipPlayer();
    return player && clip && player->getClip(clip->name());
}

bool UIElement::playShowClip(double extra) {
    if (!hasClip(showAnimationClip) || engine::Time::timeScale() <= 0) return false;
    // A show repeated before the first has finished replaces its delayed call, so OnShowFinish
    // runs once, timed from the latest show.
    cancelInvoke(kInvokeShowFinish);
    invoke(kInvokeShowFinish, showAnimationClip->length() + extra, [this] { OnShowFinish(); });
    clipPlayer()->play(showAnimationClip->name());
    return true;
}

bool UIElement::playHideClip() {
    if (!hasClip(hideAnimationClip)) return false;
    clipPlayer()->play(hideAnimationClip->name());
    return true;
}

void UIElement::afterHideClip(const char* name, Action step) {
    if (engine::Time::timeScale() <= 0 || !hideAnimationClip) {
        step();
        return;
    }
    cancelInvoke(name);
    invoke(name, hideAnimationClip->length(), std::move(step));
}

void UIElement::call(const Action& action) {
    if (action) {
        Action copy = action;
        copy();
    }
}

}  // namespace GamePlugins
