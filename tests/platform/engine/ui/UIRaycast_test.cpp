// Raycasts: every graphic under a point, front-most first, and what lets pointers through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::EventSystem;
using engine::RaycastResult;
using engine::RectTransform;
using engine::Vector2;
using uitest::imageBox;

std::vector<std::string> names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "<dead>");
    return out;
}

class UIRaycastTest : public ::testing::Test {
protected:
    UIRaycastTest() {
        engine::Screen::setResolution(400, 300);
        events = &engine::GameObject::create("EventSystem").addComponent<EventSystem>();
    }
    std::vector<std::string> at(Vector2 p) const { return names(events->raycastAll(p)); }

    testing_support::TestWorld world;
    EventSystem* events = nullptr;
};

TEST_F(UIRaycastTest, HitsComeFrontMostFirstBySortingOrderThenSceneOrder) {
    // Made first but sorted highest: in front of everything.
    engine::Canvas& front = uitest::makeCanvas("Front", 5);
    imageBox(front.rectTransform(), "Popup", {80, 80, 50, 50});

    engine::Canvas& back = uitest::makeCanvas("Back", 0);
    RectTransform& b = back.rectTransform();
    imageBox(b, "Panel", {0, 0, 400, 300});
    RectTransform& button = imageBox(b, "Button", {50, 50, 100, 100}).rectTransform();
    imageBox(button, "Icon", {50, 50, 20, 20});  // child of Button: screen 100..120
    imageBox(b, "Late", {100, 100, 100, 100});   // a later sibling of Button

    // Same order as Back, later in the scene: in front of Back.
    engine::Canvas& same = uitest::makeCanvas("Same", 0);
    imageBox(same.rectTransform(), "Overlay", {105, 105, 20, 20});

    EXPECT_EQ(at({110, 110}), (std::vector<std::string>{"Popup", "Overlay", "Late", "Icon", "Button", "Panel"}));
    EXPECT_EQ(at({60, 60}), (std::vector<std::string>{"Button", "Panel"}));
    EXPECT_EQ(at({390, 290}), (std::vector<std::string>{"Panel"}));
    EXPECT_TRUE(at({401, 10}).empty());

    const auto hits = events->raycastAll({110, 110});
    EXPECT_EQ(hits[0].canvas.get(), &front);
    EXPECT_EQ(hits[0].sortingOrder, 5);
    EXPECT_EQ(hits[2].index, 2);
    EXPECT_GT(hits[2].depth, hits[3].depth);  // Late is drawn after Icon in the same canvas
    EXPECT_EQ(hits[2].screenPosition, Vector2(110, 110));

    // Sorting and sibling order are read at each cast.
    front.setSortingOrder(-1);
    button.setAsLastSibling();
    EXPECT_EQ(at({110, 110}), (std::vector<std::string>{"Overlay", "Icon", "Button", "Late", "Panel", "Popup"}));
}

TEST_F(UIRaycastTest, PointersPassThroughWhatIsOffHiddenNotATargetOrInAGroupThatLetsThemThrough) {
    RectTransform& c = uitest::makeCanvas("Canvas").rectTransform();
    imageBox(c, "Floor", {0, 0, 400, 300});
    imageBox(c, "NotATarget", {0, 0, 100, 100}).setRaycastTarget(false);
    imageBox(c, "Disabled", {0, 0, 100, 100}).setEnabled(false);
    imageBox(c, "Inactive", {0, 0, 100, 100}).gameObject().setActive(false);
    RectTransform& group = uitest::box(c, "Group", {0, 0, 100, 100});
    auto& canvasGroup = group.gameObject().addComponent<engine::CanvasGroup>();
    canvasGroup.setBlocksRaycasts(false);
    imageBox(group, "InGroup", {0, 0, 100, 100});
    engine::Canvas& off = uitest::makeCanvas("OffCanvas", 9);
    imageBox(off.rectTransform(), "OnOffCanvas", {0, 0, 100, 100});
    off.setEnabled(false);
    // Turned an eighth about its centre (250, 150): the corners of its screen bounds are outside it.
    auto& turned = imageBox(c, "Turned", {0, 0, 100, 100});
    turned.rectTransform().setPivot({0.5f, 0.5f});
    turned.rectTransform().setAnchoredPosition({250, 150});
    turned.rectTransform().setLocalEulerAngles({0, 0, 45});

    EXPECT_EQ(at({50, 50}), (std::vector<std::string>{"Floor"}));
    canvasGroup.setBlocksRaycasts(true);
    EXPECT_EQ(at({50, 50}), (std::vector<std::string>{"InGroup", "Floor"}));
    // A group that ignores its parents decides alone.
    auto& inner = group.child(0)->gameObject().addComponent<engine::CanvasGroup>();
    canvasGroup.setBlocksRaycasts(false);
    inner.setIgnoreParentGroups(true);
    EXPECT_EQ(at({50, 50}), (std::vector<std::string>{"InGroup", "Floor"}));

    EXPECT_EQ(at({250, 150}), (std::vector<std::string>{"Turned", "Floor"}));
    EXPECT_EQ(at({203, 103}), (std::vector<std::string>{"Floor"}));
}

TEST_F(UIRaycastTest, WithoutAnActiveEventSystemThereIsNoCurrentOne) {
    EXPECT_EQ(EventSystem::current(), events);
    auto& second = engine::GameObject::create("Second").addComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), &second);  // the most recently enabled
    second.gameObject().setActive(false);
    EXPECT_EQ(EventSystem::current(), events);
    events->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
