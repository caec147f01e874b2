#pragma once
// What a screen and a popup have in common: their place among their siblings (a sort order is the live
// sibling index), their show and hide clips played by a legacy Animation on the same object, and their
// completion callbacks. BaseScreen and BasePopup build their own flows on these steps.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animation.h"

namespace GamePlugins {

using Action = std::function<void()>;

class UIElement : public engine::Component {
public:
    engine::AnimationClipPtr showAnimationClip;
    engine::AnimationClipPtr hideAnimationClip;
    bool isCache = false;  // keep the element hidden for reuse instead of destroying it
    int mSortOrder = -1;   // sibling index
    engine::Weak<engine::GameObject> mTransform;
    Action hideCompletedCallback;
    Action showCompletedCallback;

    virtual void OnShowFinish() = 0;

    // The sibling index, read from the object (and kept in mSortOrder).
    int SortOrder();
    // Moves the object to sibling index `order` (-1: no change).
    void ChangeSortOrder(int order);
    // Moves the object to just above `other` among their siblings.
    void PlaceAbove(UIElement& other);

protected:
    // The delayed call that finishes a show.
    static constexpr const char* kInvokeShowFinish = "OnShowFinish";

    // The Animation of the object that plays the clips, or null.
    virtual engine::Animation* clipPlayer() const = 0;

    // Takes the object's place among its siblings and registers with the player, under its own name, each
    // clip that is set: a show clip works without a hide clip and the other way round.
    void takePlaceAndClips();
    bool hasClip(const engine::AnimationClipPtr& clip) const;
    // Plays the show clip and has OnShowFinish run `extra` seconds after its end. False, with nothing
    // played, when there is no show clip or time is stopped (the clip would stay on its first frame).
    bool playShowClip(double extra);
    // Plays the hide clip, also with time stopped; false when there is none.
    bool playHideClip();
    // Runs `step` once the hide clip has played, as the delayed call `name`; at once with time stopped.
    void afterHideClip(const char* name, Action step);

    // Calls `action` when set, on a copy: the callback may store another one in its place.
    static void call(const Action& action);
};

}  // namespace GamePlugins
