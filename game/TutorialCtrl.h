#pragma once
// The tap-guide overlay and the stored tutorial progress.
//
// A guide darkens the screen (fillImage), puts a copy of one button above the dark layer (under
// guideButtonClick) with the pointing hand on it, and lets the player go on only by tapping that copy,
// which then runs the real button's click listeners once. The copy is a release-only copy: it carries
// none of the real button's listeners, only the release. While the guide is placed the real button is
// hidden by an opacity group (its own, or one the guide adds and removes again).
//
// Every guide keeps its own state, so several may run at once; the overlay's layers are shared and are
// hidden when the last guide is released. A guide's routine stops when it is released, and a guided
// button that has been destroyed is never invoked: a guide whose button is gone when its delay ends is
// released at once.
//
// The progress is read and written directly in the engine's settings store: "tut_step" and, per
// tutorial, "completed_tutorial_" followed by its id. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

class TutorialCtrl : public engine::Component {
public:
    static constexpr const char* kStepKey = "tut_step";
    static constexpr const char* kCompletedPrefix = "completed_tutorial_";
    static constexpr double kFillSeconds = 0.5;

    engine::Weak<engine::Canvas> canvas;                   // its scale factor converts screen points
    engine::Weak<engine::RectTransform> handRectTransform;  // the pointing hand
    engine::Weak<engine::RectTransform> guideButtonClick;   // the layer holding the copies, above the dark layer
    engine::Weak<engine::Image> fillImage;                  // the dark layer

    // The stored step (default 0).
    static int TutorialStep();
    static void SetTutorialStep(int step);
    // Whether "completed_tutorial_" + id holds anything but 0.
    static bool IsCompletedTutorial(std::string_view id);
    // Stores 1 under "completed_tutorial_" + id.
    static void CompleteTutorial(std::string_view id);

    // Starts a guide on `buttonToClick`: the dark layer is shown and the copy made under guideButtonClick
    // at once; `delay` seconds of scaled time later (delay 0: the next frame) the real button is hidden,
    // the hand, the layer and the copy are placed on it and the dark layer's pixels-per-unit multiplier
    // runs from 1 to 0 over 0.5 s. Answers the copy, or null with an error line when the guide is refused:
    // a delay below 0 or not finite, an overlay layer not set, a button destroyed or without a
    // RectTransform, or this component's object inactive (its routine could not run).
    engine::Button* GuideButtonClick(engine::Button& buttonToClick, float delay);

    // The main camera's screen point of a world position, divided by the canvas's scale factor (1 without
    // a canvas). Without a main camera the position is taken as a screen point, with a warning line.
    engine::Vector2 WorldToScreenPoint(engine::Vector3 worldPosition) const;
    // The anchored position that puts the hand's centre on the centre of `targetUIElement`: that centre
    // taken through screen space into the hand's parent space. The hand's own position (with an error
    // line) when there is no hand or a parent of scale 0.
    engine::Vector2 WorldToScreenPoint(const engine::RectTransform& targetUIElement) const;

    // Guides started and not yet released.
    size_t activeGuideCount() const { return guides_.size(); }

    // Guides still running give the real buttons their look back; their copies go.
    void onDestroy() override;

private:
    struct Guide {
        uint64_t id = 0;
        float delay = 0.0f;
        engine::Weak<engine::Button> button;
        engine::Weak<engine::Button> copy;
        engine::Weak<engine::CanvasGroup> group;
        bool groupAdded = false;  // the guide added the group and removes it again
        float alphaBefore = 1.0f;  // a group the button had keeps this alpha back
        engine::RoutineHandle routine;
    };

    engine::Routine GuideRoutine(uint64_t id, float delay);
    void PlaceGuide(uint64_t id);
    // The copy was tapped: the guide ends and the real button's listeners run.
    void Release(uint64_t id);
    // Takes the guide out, hides the overlay when it was the last and, when `invoke`, runs the real
    // button's listeners (never those of a destroyed button).
    void EndGuide(uint64_t id, bool invoke);
    static void RestoreLook(Guide& guide);
    Guide* FindGuide(uint64_t id);

    std::vector<Guide> guides_;
    uint64_t nextGuideId_ = 1;
};
