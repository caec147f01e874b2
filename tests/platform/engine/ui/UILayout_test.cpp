// Layout groups: rows, columns and grids placed from their children's sizes, fitted rectangles, and
// when the layout is recomputed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LayoutElement;
using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using uitest::box;
using uitest::expectRectNear;

class UILayoutTest : public ::testing::Test {
protected:
    UILayoutTest() {
        engine::Screen::setResolution(1000, 1000);
        canvas = &uitest::makeCanvas("Canvas").rectTransform();
    }
    // A child whose size the group does not control, placed somewhere the group must move it from.
    RectTransform& child(RectTransform& parent, const std::string& name, float w, float h) {
        return box(parent, name, {999, 999, w, h});
    }
    LayoutElement& element(RectTransform& rt, float preferredHeight, float flexibleHeight) {
        auto& e = rt.gameObject().addComponent<LayoutElement>();
        e.setPreferredHeight(preferredHeight);
        e.setFlexibleHeight(flexibleHeight);
        return e;
    }
    testing_support::TestWorld world;
    RectTransform* canvas = nullptr;
};

struct RowCase {
    TextAnchor alignment;
    float firstX;  // where the row starts, from the group's left edge
    float yOf20;   // the bottom of the 20-high child, from the group's bottom edge
};

TEST_F(UILayoutTest, AHorizontalGroupLinesChildrenUpByAlignmentPaddingAndSpacing) {
    // Group 400 x 100 at (100, 100); padding 10 / 10 / 5 / 5; spacing 20; children 50, 60 and 70 wide:
    // the row is 220 long, leaving 160 of the 380 inside the padding.
    const RowCase cases[] = {
        {TextAnchor::UpperLeft, 10, 75},
        {TextAnchor::MiddleCenter, 90, 40},
        {TextAnchor::LowerRight, 170, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RectTransform& group = box(*canvas, "Row", {100, 100, 400, 100});
        auto& layout = group.gameObject().addComponent<engine::HorizontalLayoutGroup>();
        layout.setPadding({10, 10, 5, 5});
        layout.setSpacing(20);
        layout.setChildAlignment(c.alignment);
        RectTransform& a = child(group, "A", 50, 20);
        RectTransform& b = child(group, "B", 60, 40);
        RectTransform& hidden = child(group, "Hidden", 500, 500);
        hidden.gameObject().setActive(false);
        RectTransform& ignored = child(group, "Ignored", 30, 30);
        ignored.gameObject().addComponent<LayoutElement>().setIgnoreLayout(true);
        RectTransform& d = child(group, "D", 70, 30);
        world.step();

        expectRectNear(a.worldRect(), {100 + c.firstX, 100 + c.yOf20, 50, 20});
        EXPECT_NEAR(b.worldRect().x, 100 + c.firstX + 70, 1e-3f);
        EXPECT_NEAR(d.worldRect().x, 100 + c.firstX + 150, 1e-3f);
        expectRectNear(ignored.worldRect(), {1099, 1099, 30, 30});  // left where it was
        EXPECT_NEAR(layout.totals(0).preferred, 240, 1e-3f);
        EXPECT_NEAR(layout.totals(1).preferred, 50, 1e-3f);
        engine::destroy(group.gameObject());
        world.step();
    }
}

TEST_F(UILayoutTest, AVerticalGroupThatControlsSizesSharesSpareRoomByFlexibilityAndShrinksTowardsTheMinimum) {
    RectTransform& group = box(*canvas, "Column", {0, 0, 200, 300});
    auto& layout = group.gameObject().addComponent<engine::VerticalLayoutGroup>();
    layout.setSpacing(10);
    layout.setChildControlWidth(true);
    layout.setChildControlHeight(true);
    layout.setChildForceExpandWidth(true);
    RectTransform& a = child(group, "A", 5, 5);
    RectTransform& b = child(group, "B", 5, 5);
    RectTransform& c = child(group, "C", 5, 5);
    element(a, 50, 0).setMinHeight(20);
    element(b, 50, 1);
    element(c, 50, 2);
    world.step();
    // Preferred 150 + spacing 20 leaves 130: a third to B, two thirds to C; from the top down.
    expectRectNear(a.worldRect(), {0, 250, 200, 50});
    expectRectNear(b.worldRect(), {0, 190 - 130.0f / 3, 200, 50 + 130.0f / 3});
    expectRectNear(c.worldRect(), {0, 0, 200, 50 + 260.0f / 3}, 1e-2f);

    // 120 high: between the minimum (20 + 0 + 0 + 20) and the preferred (170), each child goes 80/130 of
    // the way from its minimum to its preferred size.
    group.setSizeDelta({200, 120});
    world.step();
    const float t = 80.0f / 130.0f;
    EXPECT_NEAR(a.rect().height, 20 + 30 * t, 1e-3f);
    EXPECT_NEAR(b.rect().height, 50 * t, 1e-3f);
    EXPECT_NEAR(a.worldRect().yMax(), 120, 1e-3f);
}

TEST_F(UILayoutTest, AGridFillsRowsFromItsCornerAndAFitterSizesItToItsContent) {
    RectTransform& group = box(*canvas, "Grid", {100, 100, 300, 10});
    auto& grid = group.gameObject().addComponent<engine::GridLayoutGroup>();
    grid.setCellSize({50, 40});
    grid.setSpacing({10, 5});
    grid.setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.setConstraintCount(2);
    auto& fitter = group.gameObject().addComponent<engine::ContentSizeFitter>();
    fitter.setVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&child(group, "Cell" + std::to_string(i), 5, 5));
    world.step();

    // Three rows: 3 x 40 + 2 x 5 = 130 high; the group keeps its bottom edge (pivot at the bottom).
    expectRectNear(group.worldRect(), {100, 100, 300, 130});
    const float top = 230;
    expectRectNear(cells[0]->worldRect(), {100, top - 40, 50, 40});
    expectRectNear(cells[1]->worldRect(), {160, top - 40, 50, 40});
    expectRectNear(cells[2]->worldRect(), {100, top - 85, 50, 40});
    expectRectNear(cells[4]->worldRect(), {100, top - 130, 50, 40});

    grid.setStartCorner(engine::GridLayoutGroup::Corner::LowerRight);
    world.step();
    expectRectNear(cells[0]->worldRect(), {160, 100, 50, 40});
    expectRectNear(cells[1]->worldRect(), {100, 100, 50, 40});
    expectRectNear(cells[4]->worldRect(), {160, 190, 50, 40});  // the last row's one cell, on the start side

    grid.setConstraintCount(0);
    EXPECT_EQ(grid.constraintCount(), 2);
    EXPECT_TRUE(world.log().contains("GridLayoutGroup.constraintCount 0 refused"));
}

TEST_F(UILayoutTest, ATextSizesAFittedLabel) {
    RectTransform& label = box(*canvas, "Label", {0, 0, 10, 10});
    auto& text = label.gameObject().addComponent<engine::Text>();
    text.setFontSize(16);  // 2 units a font pixel: "Hello" is 4 advances of 12 and a glyph of 10
    text.setText("Hello\nHi");
    auto& fitter = label.gameObject().addComponent<engine::ContentSizeFitter>();
    fitter.setHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter.setVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    world.step();
    expectRectNear(label.rect(), {0, 0, 58, 32});
}

TEST_F(UILayoutTest, LayoutIsRecomputedAtTheEndOfEachFrameBeforeInputAndOnDemand) {
    RectTransform& group = box(*canvas, "Row", {0, 0, 400, 50});
    auto& layout = group.gameObject().addComponent<engine::HorizontalLayoutGroup>();
    layout.setSpacing(10);
    child(group, "A", 40, 40);
    world.step();

    // Added between frames: placed before the next frame's input is delivered, so it can be clicked.
    RectTransform& late = child(group, "Late", 40, 40);
    auto& button = late.gameObject().addComponent<engine::Image>().gameObject().addComponent<engine::Button>();
    engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    EXPECT_NEAR(late.worldRect().x, 999, 1e-3f);
    engine::Input::tap(70, 20);
    world.step();
    EXPECT_EQ(clicks, 1);

    // On demand: the group's own four steps, in the order a delayed refresher calls them, or a rebuild.
    RectTransform& third = child(group, "Third", 40, 40);
    layout.calculateLayoutInputHorizontal();
    layout.calculateLayoutInputVertical();
    layout.setLayoutVertical();
    layout.setLayoutHorizontal();
    EXPECT_NEAR(third.worldRect().x, 100, 1e-3f);
    layout.setSpacing(0);
    layout.rebuild();
    EXPECT_NEAR(third.worldRect().x, 80, 1e-3f);

    // A disabled group no longer moves its children.
    layout.setEnabled(false);
    third.setAnchoredPosition({300, 0});
    world.step();
    EXPECT_NEAR(third.worldRect().x, 300, 1e-3f);
}

}  // namespace
