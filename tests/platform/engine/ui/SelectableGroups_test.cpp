// A button keeps what the canvas groups above it allow between frames: every change to the groups or to
// the tree above must be seen as a fresh walk of the groups sees it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::CanvasGroup;
using engine::RectTransform;

// The button sits under two nested groups, Canvas > Outer > Inner > Button, so a case can change
// the nearer group, the farther one or the tree between them. The pointers only refer to objects
// in the scene and own nothing.
struct Tree {
    RectTransform* outer = nullptr;
    RectTransform* inner = nullptr;
    CanvasGroup* outerGroup = nullptr;
    CanvasGroup* innerGroup = nullptr;
    engine::Button* button = nullptr;
    Tree() {
        auto& canvas = uitest::makeCanvas("Canvas");
        outer = &RectTransform::create("Outer", &canvas.rectTransform());
        outerGroup = &outer->gameObject().addComponent<CanvasGroup>();
        inner = &RectTransform::create("Inner", outer);
        innerGroup = &inner->gameObject().addComponent<CanvasGroup>();
        auto& b = uitest::imageBox(*inner, "Button", {0, 0, 10, 10});
        button = &b.gameObject().addComponent<engine::Button>();
    }
};

// Each case is checked twice: against the answer written in the table, and against
// CanvasGroup::allowsInteraction for the same button.
TEST(SelectableGroupsTest, EveryChangeAboveAButtonIsSeenByItsInteractableState) {
    testing_support::TestWorld world;
    struct Change {
        const char* what;
        std::function<void(Tree&)> apply;
        bool interactable;
    };
    const Change changes[] = {
        {"outer group locks", [](Tree& t) { t.outerGroup->setInteractable(false); }, false},
        {"inner group locks", [](Tree& t) { t.innerGroup->setInteractable(false); }, false},
        {"locked outer group disabled",
         [](Tree& t) {
             t.outerGroup->setInteractable(false);
             // A disabled group no longer counts, so its lock must stop reaching the button
             // although nothing sets the group back to interactable.
             t.outerGroup->setEnabled(false);
         },
         true},
        {"inner ignores a locked outer",
         [](Tree& t) {
             t.outerGroup->setInteractable(false);
             // Ignoring parents cuts Outer off at Inner. Inner itself is not locked, so the button
             // stays interactable.
             t.innerGroup->setIgnoreParentGroups(true);
         },
         true},
        {"button moved out from under a locked group",
         [](Tree& t) {
             // The lock is on Inner only. Directly under Outer, which still allows interaction,
             // the button is free again.
             t.innerGroup->setInteractable(false);
             t.button->gameObject().setParent(&t.outer->gameObject());
         },
         true},
        {"locked group added above",
         [](Tree& t) { t.inner->gameObject().addComponent<CanvasGroup>().setInteractable(false); }, false},
        {"locked group destroyed",
         [](Tree& t) {
             t.innerGroup->setInteractable(false);
             engine::destroy(*t.innerGroup);
         },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Every case gets a restarted world and a new Tree, so a lock left by one case cannot
        // decide the next.
        world.restart();
        Tree t;
        // These frames run before the change so that the button has already settled on being
        // interactable; the case then shows that an old answer is replaced.
        world.stepFrames(2);
        ASSERT_TRUE(t.button->isInteractable());
        change.apply(t);
        world.step();
        EXPECT_EQ(t.button->isInteractable(), change.interactable);
        EXPECT_EQ(t.button->isInteractable(), CanvasGroup::allowsInteraction(t.button->gameObject()));
    }
}

}  // namespace
