// Rect transforms: where anchors, pivot, position, size, scale and turn put an element; offsets;
// reparenting that keeps local values or the place on screen; screen points into local points.
#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/engine/anim/Tween.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;
using uitest::box;
using uitest::expectNear;
using uitest::expectRectNear;

// The tween library moves and turns rect transforms through these accessors.
static_assert(engine::AnchoredRect<RectTransform>);
static_assert(engine::RotatableRect<RectTransform>);

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        engine::Screen::setResolution(1000, 500);
        canvas = &uitest::makeCanvas("Canvas").rectTransform();
        panel = &box(*canvas, "Panel", {100, 50, 400, 200});  // screen x 100..500, y 50..250
    }
    testing_support::TestWorld world;
    RectTransform* canvas = nullptr;
    RectTransform* panel = nullptr;
};

struct Placement {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vector3 scale;
    float degrees;
    Rect expectedWorld;  // screen-aligned bounds
};

TEST_F(RectTransformTest, AnchorsPivotPositionSizeScaleAndTurnPlaceTheElement) {
    const Placement cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, {1, 1, 1}, 0, {250, 130, 100, 40}},
        {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1, 1, 1}, 0, {100, 50, 400, 200}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {1, 1, 1}, 0, {110, 55, 380, 190}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {1, 1, 1}, 0, {440, 220, 50, 20}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {1, 1, 1}, 0, {100, 55, 400, 30}},
        {"scaled about a corner pivot", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {50, 40}, {2, .5f, 1}, 0, {300, 150, 100, 20}},
        {"turned a quarter about its centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, {1, 1, 1}, 90, {280, 100, 40, 100}},
        {"partial anchors, pivot top-left", {.25f, .5f}, {.75f, .5f}, {0, 1}, {10, 0}, {0, 40}, {1, 1, 1}, 0, {210, 110, 200, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& rt = RectTransform::create(c.what, panel);
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.position);
        rt.setSizeDelta(c.sizeDelta);
        rt.setLocalScale(c.scale);
        rt.setLocalEulerAngles({0, 0, c.degrees});
        expectRectNear(rt.worldRect(), c.expectedWorld);
        // The local rectangle is measured from the pivot, in the element's own units.
        const Rect local = rt.rect();
        expectNear(local.min(), Vector2::scale(local.size(), c.pivot) * -1.0f);
    }
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesRelativeToTheAnchors) {
    RectTransform& rt = RectTransform::create("Inset", panel);
    rt.stretchToParent();
    rt.setPivot({0.25f, 0.75f});
    rt.setOffsetMin({10, 20});
    rt.setOffsetMax({-30, -40});
    expectRectNear(rt.worldRect(), {110, 70, 360, 140});
    expectNear(rt.offsetMin(), {10, 20});
    expectNear(rt.offsetMax(), {-30, -40});
    expectNear(rt.sizeDelta(), {-40, -60});
}

TEST_F(RectTransformTest, ReparentingKeepsLocalValuesOrThePlaceOnScreen) {
    // The new parent is half size and turned a quarter, so the two kinds of move differ in every value.
    RectTransform& layer = box(*canvas, "Layer", {600, 100, 200, 300});
    layer.setPivot({0.5f, 0.5f});
    layer.setAnchoredPosition({700, 250});
    layer.setLocalScale({0.5f, 0.5f, 1});
    layer.setLocalEulerAngles({0, 0, 90});

    auto makeIcon = [&](const char* name) -> RectTransform& {
        RectTransform& icon = RectTransform::create(name, panel);
        icon.setAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
        icon.setAnchoredPosition({20, 10});
        icon.setSizeDelta({100, 40});
        return icon;
    };

    RectTransform& local = makeIcon("KeepsLocal");
    ASSERT_TRUE(local.setParent(&layer, false));
    EXPECT_EQ(local.parent(), &layer);
    EXPECT_EQ(local.siblingIndex(), 0);
    expectNear(local.anchoredPosition(), {20, 10});
    expectNear(local.sizeDelta(), {100, 40});
    expectNear(local.anchorMin(), {0.25f, 0.5f});
    EXPECT_EQ(local.localScale(), Vector3(1, 1, 1));
    // Placed in the layer's space now: its pivot sits at the layer's point (-50 + 20, 0 + 10), turned and halved.
    expectNear(local.position().xy(), layer.transformPoint({-30, 10}));

    RectTransform& kept = makeIcon("KeepsWorld");
    const auto before = kept.worldCorners();
    ASSERT_TRUE(kept.setParent(&layer, true));
    EXPECT_EQ(kept.siblingIndex(), 1);
    const auto after = kept.worldCorners();
    for (int i = 0; i < 4; ++i) expectNear(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)], 1e-2f);
    expectNear(kept.anchorMin(), {0.25f, 0.5f});  // anchors and pivot are kept; the rest is recomputed
    EXPECT_NEAR(kept.localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(kept.localScale().y, 2.0f, 1e-4f);
    EXPECT_NEAR(kept.localEulerAngles().z, -90.0f, 1e-3f);

    // A move under its own child is refused and changes nothing.
    RectTransform& grandchild = RectTransform::create("Grandchild", &kept);
    EXPECT_FALSE(kept.setParent(&grandchild, true));
    EXPECT_EQ(kept.parent(), &layer);
    EXPECT_TRUE(world.log().contains("Cannot make 'KeepsWorld' a child of itself or of its own descendant"));
}

TEST_F(RectTransformTest, ScreenPointsBecomeLocalPointsOfATurnedAndScaledRectangle) {
    RectTransform& target = RectTransform::create("Target", panel);
    target.setSizeDelta({100, 60});
    target.setLocalScale({0.5f, 0.5f, 1});
    target.setLocalEulerAngles({0, 0, 90});
    const Vector2 centre = target.position().xy();
    expectNear(centre, {300, 150});

    // Turned a quarter counter-clockwise: screen +x is local -y; at half scale 10 pixels are 20 units.
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(target, centre + Vector2{10, 0}, nullptr, local));
    expectNear(local, {0, -20});
    ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(target, centre + Vector2{0, 5}, nullptr, local));
    expectNear(local, {10, 0});

    // The turned rectangle is 30 pixels wide and 50 tall on screen.
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(target, centre + Vector2{14, 24}));
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(target, centre + Vector2{16, 0}));
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(target, centre + Vector2{0, 26}));

    target.setLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::screenPointToLocalPointInRectangle(target, centre, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(target, centre));
}

TEST_F(RectTransformTest, ValuesThatAreNotFiniteAreRefused) {
    RectTransform& rt = RectTransform::create("Icon", panel);
    rt.setAnchoredPosition({5, 6});
    rt.setAnchoredPosition({std::nanf(""), 0});
    rt.setSizeDelta({1.0f / 0.0f, 10});
    expectNear(rt.anchoredPosition(), {5, 6});
    expectNear(rt.sizeDelta(), {100, 100});
    EXPECT_TRUE(world.log().contains("RectTransform.anchoredPosition of 'Icon': value not finite; refused"));
    EXPECT_TRUE(world.log().contains("RectTransform.sizeDelta of 'Icon': value not finite; refused"));
}

}  // namespace
