// Copies of live objects: the tree with its names, tags and active flags, the components that can be
// copied with their settings (a button without its listeners), what is left out, when the copy wakes,
// and a copy placed inside its own original.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// A component that can be copied and records, when it wakes, how many children its object has.
class Probe : public engine::Component {
public:
    // The one setting that clone() carries over; the tests give it a distinct number such as 7 or
    // 2 to tell which Probe a copy came from.
    int value = 0;
    int awakes = 0;
    // Read once, inside awake(), so it shows how much of the tree existed at that moment, not how
    // many children there are later.
    size_t childrenAtAwake = 0;
    void awake() override {
        ++awakes;
        childrenAtAwake = gameObject().childCount();
    }
    // Only value is handed on. The two counters start at 0 in the copy, so what a test reads there
    // comes from the copy's own waking. The enabled flag isn't set here either, so a disabled copy
    // must get that state from outside this method.
    std::unique_ptr<engine::Component> clone() const override {
        auto copy = std::make_unique<Probe>();
        copy->value = value;
        return copy;
    }
};

// A component that says nothing about copying.
class Plain : public engine::Component {};

// Lists direct children only, in child order, so comparing the result checks order as well as
// names; deeper objects need findChild with a path.
std::vector<std::string> childNames(const GameObject& g) {
    std::vector<std::string> out;
    for (GameObject* c : g.children()) out.push_back(c->name());
    return out;
}

// Each test gets a fresh fixture, and so its own world, built before the test body creates any
// object.
class InstantiateTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

TEST_F(InstantiateTest, CopiesTheTreeAndTheCopyableComponentsWithTheirSettings) {
    // The pairs use different numbers for x and y, and for the lower and upper anchors, so a
    // swapped or dropped field can't pass unnoticed.
    RectTransform& rootRt = RectTransform::create("Btn");
    rootRt.setAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
    rootRt.setPivot({0.0f, 1.0f});
    rootRt.setAnchoredPosition({12.0f, -7.0f});
    rootRt.setSizeDelta({30.0f, 40.0f});
    rootRt.setLocalScale({2.0f, 2.0f, 1.0f});
    rootRt.setLocalEulerAngles({0.0f, 0.0f, 15.0f});
    GameObject& root = rootRt.gameObject();
    root.setTag("Guide");
    auto& image = root.addComponent<engine::Image>();
    image.setColor(engine::Color(0.5f, 0.25f, 1.0f, 0.75f));
    image.setType(engine::Image::Type::Filled);
    image.setFillAmount(0.3f);
    image.setRaycastTarget(false);
    image.setPixelsPerUnitMultiplier(0.4f);
    auto& group = root.addComponent<engine::CanvasGroup>();
    group.setAlpha(0.6f);
    group.setBlocksRaycasts(false);
    auto& button = root.addComponent<engine::Button>();
    button.setInteractable(false);
    // Captured by reference in the original's listener, so it would rise if a press on the copy
    // still reached that listener.
    int originalClicks = 0;
    button.onClick().addListener([&] { ++originalClicks; });
    // With this one the original holds six components. Plain doesn't override clone(), so the copy
    // is expected to hold five.
    root.addComponent<Plain>();
    auto& probe = root.addComponent<Probe>();
    probe.value = 7;
    // Set through the component's own setter, which Probe::clone() doesn't repeat; the check on
    // the copy therefore covers the flag separately from value.
    probe.setEnabled(false);

    RectTransform& labelRt = RectTransform::create("Label", &rootRt);
    auto& label = labelRt.gameObject().addComponent<engine::Text>();
    label.setText("GO");
    label.setFontSize(22.0f);
    label.setAlignment(engine::TextAnchor::MiddleCenter);
    GameObject& hidden = GameObject::create("Hidden", &root);
    // Switched off before Deep is added below it, to show that an inactive branch is still copied
    // in full.
    hidden.setActive(false);
    GameObject::create("Deep", &hidden).addComponent<Probe>();

    // An active parent for the copy: activeInHierarchy() depends on the ancestors too, so an
    // inactive one would make that check fail.
    GameObject& layer = GameObject::create("Layer");
    GameObject& copy = engine::instantiate(root, &layer);

    EXPECT_EQ(copy.parent(), &layer);
    EXPECT_EQ(copy.name(), "Btn");
    EXPECT_EQ(copy.tag(), "Guide");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"Label", "Hidden"}));
    // Child 1 is Hidden, because the copy keeps the order Label, Hidden. Its own flag is checked,
    // since the hierarchy flag would also depend on its parents.
    EXPECT_FALSE(copy.child(1)->activeSelf());
    ASSERT_NE(copy.findChild("Hidden/Deep"), nullptr);
    EXPECT_NE(copy.findChild("Hidden/Deep")->getComponent<Probe>(), nullptr);
    // RectTransform, Image, CanvasGroup, Button and Probe; Plain is left out.
    EXPECT_EQ(copy.componentCount(), 5u);
    EXPECT_EQ(copy.getComponent<Plain>(), nullptr);

    const RectTransform* rt = RectTransform::of(copy);
    ASSERT_NE(rt, nullptr);
    // Must differ from the original's transform, otherwise every comparison below would compare an
    // object with itself and pass.
    EXPECT_NE(rt, &rootRt);
    EXPECT_EQ(rt->anchorMin(), rootRt.anchorMin());
    EXPECT_EQ(rt->anchorMax(), rootRt.anchorMax());
    EXPECT_EQ(rt->pivot(), rootRt.pivot());
    EXPECT_EQ(rt->anchoredPosition(), rootRt.anchoredPosition());
    EXPECT_EQ(rt->sizeDelta(), rootRt.sizeDelta());
    EXPECT_EQ(rt->localScale(), rootRt.localScale());
    EXPECT_EQ(rt->localEulerAngles(), rootRt.localEulerAngles());

    // Kept for the button check further down, which needs the copy's own image to compare with the
    // button's target.
    const auto* img = copy.getComponent<engine::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->color(), image.color());
    EXPECT_EQ(img->type(), engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);
    EXPECT_FALSE(img->raycastTarget());
    EXPECT_FLOAT_EQ(img->pixelsPerUnitMultiplier(), 0.4f);

    const auto* grp = copy.getComponent<engine::CanvasGroup>();
    ASSERT_NE(grp, nullptr);
    EXPECT_FLOAT_EQ(grp->alpha(), 0.6f);
    EXPECT_FALSE(grp->blocksRaycasts());

    const auto* txt = copy.findChild("Label")->getComponent<engine::Text>();
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->text(), "GO");
    EXPECT_FLOAT_EQ(txt->fontSize(), 22.0f);
    EXPECT_EQ(txt->alignment(), engine::TextAnchor::MiddleCenter);

    const auto* pr = copy.getComponent<Probe>();
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->value, 7);
    EXPECT_FALSE(pr->enabled());

    // The button keeps its settings and tints its own image, but has none of the original's listeners.
    auto* btn = copy.getComponent<engine::Button>();
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->interactable());
    EXPECT_EQ(btn->onClick().listenerCount(), 0u);
    EXPECT_EQ(btn->targetGraphic(), img);
    // The copy arrives non-interactable like its original, so it is switched on first; the press
    // then has to succeed while the original's click count stays at 0.
    btn->setInteractable(true);
    EXPECT_TRUE(btn->press());
    EXPECT_EQ(originalClicks, 0);
}

TEST_F(InstantiateTest, TheCopyWakesOnceItsTreeIsCompleteAndAnInactiveOriginalGivesAnInactiveCopy) {
    GameObject& root = GameObject::create("Root");
    GameObject::create("A", &root);
    GameObject::create("B", &root);
    root.addComponent<Probe>();

    GameObject& copy = engine::instantiate(root);
    EXPECT_EQ(copy.parent(), nullptr);
    ASSERT_NE(copy.getComponent<Probe>(), nullptr);
    // One wake in total: the count begins at 0 in the clone, so the original's own waking isn't
    // included.
    EXPECT_EQ(copy.getComponent<Probe>()->awakes, 1);
    // The two children are A and B. Had the component woken before the children were copied, it
    // would have recorded fewer.
    EXPECT_EQ(copy.getComponent<Probe>()->childrenAtAwake, 2u);

    root.setActive(false);
    GameObject& sleeping = engine::instantiate(root);
    EXPECT_FALSE(sleeping.activeSelf());
    // Waking is put off, not skipped: the count stays 0 while the copy is inactive and becomes 1
    // on its first activation.
    EXPECT_EQ(sleeping.getComponent<Probe>()->awakes, 0);
    sleeping.setActive(true);
    EXPECT_EQ(sleeping.getComponent<Probe>()->awakes, 1);
}

TEST_F(InstantiateTest, ACopyInsideItsOriginalAndPartsDestroyedThisFrame) {
    GameObject& root = GameObject::create("Root");
    GameObject& inner = GameObject::create("Inner", &root);
    GameObject& doomed = GameObject::create("Doomed", &root);
    // Two Probes sit on the same object and only the first is destroyed. The second carries value
    // 2, so the copy's single Probe can be recognised as the survivor.
    auto& doomedProbe = root.addComponent<Probe>();
    root.addComponent<Probe>().value = 2;
    // No frame is stepped between these calls and the two copies below, so both doomed parts have
    // to be left out without waiting for the end of a frame.
    engine::destroy(doomed);
    engine::destroy(doomedProbe);

    // Placed under the original's own child: the tree is copied as it was before the copy was made.
    GameObject& copy = engine::instantiate(root, &inner);
    EXPECT_EQ(copy.parent(), &inner);
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"Inner"}));
    // This is the copy of Inner. If the new object were attached before the children were walked,
    // Inner would already contain it, and the copying would run into its own output.
    EXPECT_EQ(copy.child(0)->childCount(), 0u);
    ASSERT_EQ(copy.getComponents<Probe>().size(), 1u);
    EXPECT_EQ(copy.getComponent<Probe>()->value, 2);

    // Under itself: one more child, holding the copy.
    GameObject& self = engine::instantiate(root, &root);
    EXPECT_EQ(self.parent(), &root);
    EXPECT_EQ(childNames(self), (std::vector<std::string>{"Inner"}));
    world.step();
    // The copy is appended after Inner and keeps the name Root; Doomed has gone from the original
    // by now.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"Inner", "Root"}));
}

}  // namespace
