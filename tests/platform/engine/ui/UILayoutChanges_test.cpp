// A frame's layout pass is left out while nothing it reads has changed. Each change below must still be
// laid out by the frames that follow it: their result is compared with a pass forced over everything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using uitest::box;

// A controller that counts the passes that reach it.
class CountingController : public engine::LayoutController {
public:
    // Only the horizontal callback adds to it, so a pass that visits both axes still counts once.
    int passes = 0;
    void setLayoutHorizontal() override { ++passes; }
};

// A scaled canvas with a column of two rows: images, a text sized by a fitter, an element with its own
// sizes, and a counting controller on the column.
struct Scene {
    // Raw pointers that own nothing: a Scene is of no use once the world it was built in has been
    // restarted.
    engine::CanvasScaler* scaler = nullptr;
    RectTransform* column = nullptr;
    engine::VerticalLayoutGroup* columnGroup = nullptr;
    RectTransform* rows[2] = {nullptr, nullptr};
    engine::HorizontalLayoutGroup* rowGroups[2] = {nullptr, nullptr};
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    engine::ContentSizeFitter* fitter = nullptr;
    engine::LayoutElement* element = nullptr;
    CountingController* counter = nullptr;
    RectTransform* badge = nullptr;  // under a cell, which no group or fitter drives
    RectTransform* side = nullptr;   // a group on a second canvas

    Scene() {
        auto& canvas = uitest::makeCanvas("Canvas");
        scaler = &canvas.gameObject().addComponent<engine::CanvasScaler>();
        // A 1000 x 1000 screen over the 500 x 500 reference gives a scale of 2 on both axes, so
        // the scale does not depend on how width and height are weighed.
        scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->setReferenceResolution({500, 500});
        column = &box(canvas.rectTransform(), "Column", {10, 10, 400, 300});
        columnGroup = &column->gameObject().addComponent<engine::VerticalLayoutGroup>();
        // The column sizes its rows, which is why they are created below with no rectangle of
        // their own.
        columnGroup->setChildControlWidth(true);
        columnGroup->setChildControlHeight(true);
        counter = &column->gameObject().addComponent<CountingController>();
        for (int r = 0; r < 2; ++r) {
            rows[r] = &RectTransform::create("Row" + std::to_string(r), column);
            rowGroups[r] = &rows[r]->gameObject().addComponent<engine::HorizontalLayoutGroup>();
            rowGroups[r]->setChildControlWidth(true);
            rowGroups[r]->setChildControlHeight(true);
            // Without forced expansion the cells keep their preferred widths, so the changes to
            // preferred width, sprite and expansion have a visible effect.
            rowGroups[r]->setChildForceExpandWidth(false);
            for (int i = 0; i < 3; ++i)
                RectTransform::create("Cell" + std::to_string(i), rows[r]).gameObject().addComponent<engine::Image>();
        }
        image = rows[0]->child(0)->gameObject().getComponent<engine::Image>();
        auto& label = RectTransform::create("Label", rows[1]);
        text = &label.gameObject().addComponent<engine::Text>();
        text->setText("abc");
        fitter = &label.gameObject().addComponent<engine::ContentSizeFitter>();
        element = &rows[0]->child(1)->gameObject().addComponent<engine::LayoutElement>();
        element->setPreferredWidth(40);
        badge = &box(*rows[0]->child(0), "Badge", {2, 2, 10, 10});
        auto& second = uitest::makeCanvas("Canvas2");
        // A separate root, so a change here shows whether canvases other than the first are laid
        // out too.
        side = &box(second.rectTransform(), "Side", {0, 0, 200, 100});
        auto& sideGroup = side->gameObject().addComponent<engine::HorizontalLayoutGroup>();
        sideGroup.setChildControlWidth(true);
        for (int i = 0; i < 2; ++i)
            RectTransform::create("SideCell" + std::to_string(i), side).gameObject().addComponent<engine::Image>();
    }
};

// Takes the rectangles under all roots, inactive ones included, in hierarchy order. A deactivated
// child therefore keeps its place in the list, while an added or destroyed one changes the length,
// which alone makes two lists unequal.
std::vector<Rect> worldRects() {
    std::vector<Rect> out;
    for (GameObject* root : engine::Engine::get().roots())
        for (RectTransform* rt : root->getComponentsInChildren<RectTransform>(true)) out.push_back(rt->worldRect());
    return out;
}

class UILayoutChangesTest : public ::testing::Test {
protected:
    // The world member is built before this body runs, so the resolution is set on a world that
    // already exists.
    UILayoutChangesTest() { engine::Screen::setResolution(1000, 1000); }
    testing_support::TestWorld world;
};

TEST_F(UILayoutChangesTest, FramesWithNothingChangedLeaveTheLayoutAloneAndAChangeIsLaidOut) {
    Scene s;
    world.stepFrames(3);
    const int settled = s.counter->passes;
    world.stepFrames(5);
    EXPECT_EQ(s.counter->passes, settled) << "nothing changed: no pass";
    s.column->setSizeDelta({300, 300});
    world.step();
    EXPECT_EQ(s.counter->passes, settled + 1);
    s.column->setSizeDelta({300, 300});  // the same value again
    world.stepFrames(3);
    EXPECT_LE(s.counter->passes, settled + 2) << "a pass that moved things is checked by one more, then none";
}

TEST_F(UILayoutChangesTest, MovingOrTurningAnElementNoLayoutDrivesRunsNoPass) {
    Scene s;
    world.stepFrames(3);
    const int settled = s.counter->passes;
    s.badge->setAnchoredPosition({20, 30});
    s.badge->setLocalEulerAngles({0, 0, 45});
    s.badge->setLocalScale({2, 2, 1});
    world.stepFrames(2);
    EXPECT_EQ(s.counter->passes, settled);
    s.rows[0]->child(2)->setAnchoredPosition({200, 200});  // placed by its row's group
    world.step();
    // The counterpart of the badge: the same kind of move, but this cell's place is written by a
    // group, so one pass has to run.
    EXPECT_EQ(s.counter->passes, settled + 1);
}

TEST_F(UILayoutChangesTest, EveryKindOfChangeIsLaidOutAsAFullPassWouldLayItOut) {
    // Built once for the whole table: the "sprite" row captures it by reference, so it has to be
    // declared before the table and outlive it.
    const auto sprite = [] {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->width = 30;
        texture->height = 20;
        texture->rgba.assign(30 * 20 * 4, 255);
        return engine::Sprite::fromTexture("s", texture);
    }();
    struct Change {
        // Names the row in failure output and is also the key the loop compares to choose its
        // checks, so renaming a row can change what it is held to.
        const char* what;
        std::function<void(Scene&)> apply;
    };
    // Each row acts on a fresh, settled scene. Two work through the canvas scale: "screen" turns
    // the ratios of screen to reference from 2 and 2 into 1.6 and 2.4, "scaler" into 1 and about
    // 1.43.
    const Change changes[] = {
        {"rect size", [](Scene& s) { s.column->setSizeDelta({250, 200}); }},
        {"rect position", [](Scene& s) { s.column->setAnchoredPosition({50, 60}); }},
        {"rect scale", [](Scene& s) { s.rows[0]->setLocalScale({2, 2, 1}); }},
        {"element size", [](Scene& s) { s.element->setPreferredWidth(120); }},
        {"element ignored", [](Scene& s) { s.element->setIgnoreLayout(true); }},
        {"element disabled", [](Scene& s) { s.element->setEnabled(false); }},
        {"child deactivated", [](Scene& s) { s.rows[0]->child(1)->gameObject().setActive(false); }},
        {"child added", [](Scene& s) { RectTransform::create("New", s.rows[0]).gameObject().addComponent<engine::Image>(); }},
        {"child destroyed", [](Scene& s) { engine::destroy(s.rows[1]->child(0)->gameObject()); }},
        {"sibling order", [](Scene& s) { s.rows[0]->child(1)->setAsFirstSibling(); }},
        {"child moved", [](Scene& s) { s.rows[0]->child(1)->setParent(s.rows[1], false); }},
        {"text changed", [](Scene& s) { s.text->setText("a much longer line"); }},
        {"font size", [](Scene& s) { s.text->setFontSize(40); }},
        {"fitter mode", [](Scene& s) {
             // The row group controls child widths, so left on it would compete with the fitter
             // for the label.
             s.rowGroups[1]->setEnabled(false);  // the label's own fitter sizes it
             s.fitter->setHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
         }},
        {"sprite", [&sprite](Scene& s) { s.image->setSprite(sprite); }},
        {"spacing", [](Scene& s) { s.rowGroups[0]->setSpacing(15); }},
        {"padding", [](Scene& s) { s.columnGroup->setPadding({5, 7, 9, 11}); }},
        {"alignment", [](Scene& s) { s.rowGroups[1]->setChildAlignment(engine::TextAnchor::LowerRight); }},
        {"expand", [](Scene& s) { s.rowGroups[0]->setChildForceExpandWidth(true); }},
        {"group disabled", [](Scene& s) { s.rowGroups[0]->setEnabled(false); }},
        {"driven child moved by hand", [](Scene& s) { s.rows[0]->child(1)->setAnchoredPosition({300, 300}); }},
        {"free object moved", [](Scene& s) { s.badge->setAnchoredPosition({30, 40}); }},
        {"free object turned", [](Scene& s) { s.badge->setLocalEulerAngles({0, 0, 30}); }},
        {"free object placed", [](Scene& s) { s.badge->setPosition({5, 5, 0}); }},
        {"second canvas", [](Scene& s) { s.side->setSizeDelta({300, 150}); }},
        {"element added", [](Scene& s) {
             s.rows[1]->child(1)->gameObject().addComponent<engine::LayoutElement>().setPreferredWidth(90);
         }},
        {"element removed", [](Scene& s) { engine::destroy(*s.element); }},
        {"screen", [](Scene&) { engine::Screen::setResolution(800, 1200); }},
        {"scaler", [](Scene& s) { s.scaler->setReferenceResolution({1000, 700}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Rows must not build on each other, so each gets a restarted world. The previous Scene's
        // pointers end with it, and the new Scene is made only afterwards.
        world.restart();
        // Set for every row, because the "screen" row asks for 800 x 1200.
        engine::Screen::setResolution(1000, 1000);
        Scene s;
        world.stepFrames(3);
        const std::vector<Rect> before = worldRects();
        change.apply(s);
        // Enough for the pass that reacts to the change and the one that confirms it, with a frame
        // to spare.
        world.stepFrames(3);
        // Taken before the forced rebuild, because the frames' own result is what is tested. Taken
        // after it, both sides would hold the rebuilt rectangles and a missed change would pass.
        const std::vector<Rect> framed = worldRects();
        engine::LayoutRebuilder::rebuildAll();
        // Compared exactly, without a tolerance, so a pass over a settled layout has to reproduce
        // the same floats.
        EXPECT_EQ(framed, worldRects()) << "the frames missed the change";
        // A std::string, since == between the const char* and a literal would compare addresses.
        const std::string what = change.what;
        if (what == "driven child moved by hand") {
            EXPECT_EQ(framed, before) << "its group puts it back";
        } else if (what != "group disabled" && what != "element disabled") {
            // Keeps the comparison above from passing for nothing: a change that moves no
            // rectangle could be missed unnoticed. The two disabling rows are left out of this and
            // are checked against the forced pass only.
            EXPECT_NE(framed, before) << "the change moves something";
        }
    }
}

}  // namespace
