/*
 * Guides a player to one button by darkening the screen and offering a copy of that button to tap.
 * GuideButtonClick makes the copy and a Guide record, then GuideRoutine waits out the delay and
 * PlaceGuide hides the real button and lays the copy and the hand over it. A tap on the copy goes
 * through Release to EndGuide, which runs the real listeners, restores the button's look and
 * destroys the copy. The routine and the tap listener carry an id, not a pointer, because entries
 * of guides_ move or vanish as other guides start and end.
 */
#include "game/TutorialCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/anim/Tween.h"
#include "platform/engine/ui/Camera.h"

namespace {

std::string completedKey(std::string_view id) { return std::string(TutorialCtrl::kCompletedPrefix).append(id); }

// An object marked for destruction can still be reached through its pointer, so a null check alone
// would not do.
bool usable(const engine::Object* object) { return object && !object->destroyPending(); }

void setShown(const engine::Component* component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}

engine::Button* refuse(std::string_view reason) {
    engine::Log::error(std::string("TutorialCtrl.GuideButtonClick: ").append(reason).append("; refused"));
    return nullptr;
}

}  // namespace

int TutorialCtrl::TutorialStep() { return engine::PlayerPrefs::getInt(kStepKey, 0); }
void TutorialCtrl::SetTutorialStep(int step) { engine::PlayerPrefs::setInt(kStepKey, step); }

bool TutorialCtrl::IsCompletedTutorial(std::string_view id) {
    return engine::PlayerPrefs::getInt(completedKey(id), 0) != 0;
}

void TutorialCtrl::CompleteTutorial(std::string_view id) { engine::PlayerPrefs::setInt(completedKey(id), 1); }

engine::Button* TutorialCtrl::GuideButtonClick(engine::Button& buttonToClick, float delay) {
    // The finite test is needed beside the comparison: NaN < 0 is false, so NaN would otherwise
    // pass as a delay.
    if (!std::isfinite(delay) || delay < 0.0f) return refuse("the delay " + std::to_string(delay) + " is not a time");
    if (!usable(fillImage.get()) || !usable(handRectTransform.get()) || !usable(guideButtonClick.get()))
        return refuse("the overlay's dark layer, hand or copy layer is not set");
    if (buttonToClick.destroyPending()) return refuse("the button is destroyed");
    if (!engine::RectTransform::of(buttonToClick.gameObject())) return refuse("the button has no RectTransform");
    if (!gameObject().activeInHierarchy()) return refuse("the overlay's object is inactive");

    setShown(fillImage.get(), true);
    engine::GameObject& copyObject = engine::instantiate(buttonToClick.gameObject(), &guideButtonClick->gameObject());
    engine::Button* copy = copyObject.getComponent<engine::Button>();
    if (!copy) {  // a button that cannot be copied cannot be tapped
        engine::destroy(copyObject);
        // This guide is not in guides_ yet, so the dark layer stays shown just when an earlier
        // guide still needs it.
        setShown(fillImage.get(), !guides_.empty());
        return refuse("the button's copy has no button");
    }

    Guide guide;
    guide.id = nextGuideId_++;
    guide.delay = delay;
    guide.button = &buttonToClick;
    guide.copy = copy;
    // The alpha is recorded before PlaceGuide sets it to 0; an added group needs no record,
    // because removing it undoes the hiding.
    if (engine::CanvasGroup* group = buttonToClick.getComponent<engine::CanvasGroup>()) {
        guide.group = group;
        guide.alphaBefore = group->alpha();
    } else {
        guide.group = &buttonToClick.gameObject().addComponent<engine::CanvasGroup>();
        guide.groupAdded = true;
    }
    // The copy's listener holds a weak reference, so a tap after this component is gone does
    // nothing.
    engine::Weak<TutorialCtrl> self(this);
    const uint64_t id = guide.id;
    copy->onClick().addListener([self, id] {
        if (TutorialCtrl* ctrl = self.get()) ctrl->Release(id);
    });
    // Stored before the routine starts, because the routine finds its guide through guides_.
    guides_.push_back(std::move(guide));

    const engine::RoutineHandle routine = startRoutine(GuideRoutine(id, delay));
    if (Guide* started = FindGuide(id)) started->routine = routine;
    return copy;
}

engine::Routine TutorialCtrl::GuideRoutine(uint64_t id, float delay) {
    co_await engine::waitSeconds(delay);
    PlaceGuide(id);
}

void TutorialCtrl::PlaceGuide(uint64_t id) {
    Guide* guide = FindGuide(id);
    if (!guide) return;
    engine::Button* button = guide->button.get();
    engine::Button* copy = guide->copy.get();
    engine::RectTransform* buttonRect = button ? engine::RectTransform::of(button->gameObject()) : nullptr;
    engine::RectTransform* copyRect = copy ? engine::RectTransform::of(copy->gameObject()) : nullptr;
    engine::RectTransform* layer = guideButtonClick.get();
    if (!usable(button) || !usable(buttonRect) || !usable(copy) || !usable(copyRect) || !usable(layer)) {
        engine::Log::warning("TutorialCtrl: the guided button, its copy or the copy layer is gone; the guide ends");
        guide->routine = {};  // this is the routine: it ends by returning
        // No tap happened, so the listeners are not run. The call erases the entry `guide` points
        // to, so the pointer must not be used afterwards.
        EndGuide(id, false);
        return;
    }

    if (!usable(guide->group.get())) {  // removed meanwhile: the guide hides the button with a group of its own
        guide->group = &button->gameObject().addComponent<engine::CanvasGroup>();
        guide->groupAdded = true;
    }
    guide->group->setAlpha(0.0f);
    setShown(handRectTransform.get(), true);
    setShown(layer, true);

    // Anchored at the layer's lower-left corner and sized as the real button shows, whatever its anchors.
    const engine::Vector2 size = buttonRect->rect().size();
    copyRect->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    copyRect->setParent(layer, false);
    // With both anchors on one point the size delta is the size itself, so a button whose rect is
    // 200 x 80 gets a 200 x 80 copy even if its own anchors stretch.
    copyRect->setSizeDelta(size);

    const engine::Vector2 position = WorldToScreenPoint(*buttonRect);
    if (auto* hand = handRectTransform.get()) hand->setAnchoredPosition(position);
    copyRect->setAnchoredPosition(position);
    if (engine::Image* fill = fillImage.get()) {
        fill->rectTransform().setAnchoredPosition(position);
        fill->setPixelsPerUnitMultiplier(1.0f);
        // Ends a run left by an earlier guide, which would otherwise write the same multiplier
        // alongside the new one.
        engine::Tween::kill(engine::TweenTarget(fill));
        // The image may be destroyed within the half second the tween runs, so each step looks it
        // up again.
        engine::Weak<engine::Image> weakFill(fill);
        engine::Tween::floatTo(
            1.0f, 0.0f, kFillSeconds,
            [weakFill](float value) {
                if (engine::Image* image = weakFill.get()) image->setPixelsPerUnitMultiplier(value);
            },
            engine::TweenTarget(fill));
    }
}

void TutorialCtrl::Release(uint64_t id) { EndGuide(id, true); }

void TutorialCtrl::EndGuide(uint64_t id, bool invoke) {
    auto it = std::find_if(guides_.begin(), guides_.end(), [id](const Guide& g) { return g.id == id; });
    if (it == guides_.end()) return;  // already released: a second tap on the same copy does nothing
    // Taken out before any listener runs: a listener that comes back here with the same id finds
    // nothing, and one that starts a new guide cannot invalidate this local record.
    Guide guide = std::move(*it);
    guides_.erase(it);
    stopRoutine(guide.routine);

    // Hidden before the listeners run, so that a guide started by one of them keeps the layers it
    // shows.
    if (guides_.empty()) {
        setShown(fillImage.get(), false);
        setShown(guideButtonClick.get(), false);
        setShown(handRectTransform.get(), false);
    }
    if (engine::Button* button = guide.button.get(); invoke && usable(button)) button->onClick().invoke();
    RestoreLook(guide);
    if (engine::Button* copy = guide.copy.get()) engine::destroy(copy->gameObject());
}

void TutorialCtrl::RestoreLook(Guide& guide) {
    engine::CanvasGroup* group = guide.group.get();
    if (!group) return;
    // Example: a button with its own group at 0.6 goes back to 0.6; one without a group loses the
    // added one.
    if (guide.groupAdded) engine::destroy(*group);
    else group->setAlpha(guide.alphaBefore);
}

// The pointer holds until guides_ next grows or shrinks, so it is not to be kept across a call
// that may do either.
TutorialCtrl::Guide* TutorialCtrl::FindGuide(uint64_t id) {
    auto it = std::find_if(guides_.begin(), guides_.end(), [id](const Guide& g) { return g.id == id; });
    return it == guides_.end() ? nullptr : &*it;
}

void TutorialCtrl::onDestroy() {
    for (Guide& guide : guides_) {
        RestoreLook(guide);
        if (engine::Button* copy = guide.copy.get()) engine::destroy(copy->gameObject());
    }
    guides_.clear();
}

engine::Vector2 TutorialCtrl::WorldToScreenPoint(engine::Vector3 worldPosition) const {
    engine::Vector2 screen;
    if (const engine::Camera* camera = engine::Camera::main()) {
        screen = camera->worldToScreenPoint(worldPosition);
    } else {
        engine::Log::warning("TutorialCtrl.WorldToScreenPoint: no main camera; the position is taken as a screen point");
        screen = engine::RectTransformUtility::worldToScreenPoint(nullptr, worldPosition);
    }
    // With a scale factor of 2, screen point (600, 400) becomes (300, 200) in canvas units.
    const engine::Canvas* overlay = canvas.get();
    return overlay ? screen / overlay->scaleFactor() : screen;
}

engine::Vector2 TutorialCtrl::WorldToScreenPoint(const engine::RectTransform& targetUIElement) const {
    const engine::RectTransform* hand = handRectTransform.get();
    if (!hand) {
        engine::Log::error("TutorialCtrl.WorldToScreenPoint: the hand is not set");
        return {};
    }
    // Both centres go through screen space into the hand's parent space; their difference there moves the
    // hand's anchored position so that its centre lands on the target's, whatever its pivot or anchors.
    const engine::Vector2 target = engine::RectTransformUtility::worldToScreenPoint(
        nullptr, targetUIElement.transformPoint(targetUIElement.rect().center()));
    const engine::Vector2 current =
        engine::RectTransformUtility::worldToScreenPoint(nullptr, hand->transformPoint(hand->rect().center()));
    // Start values for a hand without a parent, where the difference is taken in screen points.
    engine::Vector2 targetLocal = target;
    engine::Vector2 currentLocal = current;
    if (const engine::RectTransform* parent = hand->parent()) {
        if (!engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, target, nullptr, targetLocal) ||
            !engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, current, nullptr,
                                                                              currentLocal)) {
            engine::Log::error("TutorialCtrl.WorldToScreenPoint: the hand's parent has scale 0");
            return hand->anchoredPosition();
        }
    }
    // Example: target centre (300, 500), hand centre (100, 200) and anchored position (40, 60)
    // give (240, 360).
    return hand->anchoredPosition() + (targetLocal - currentLocal);
}
