// The scene tree: names, tags, activity, parents and sibling order, lookups by path, by type and by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using enginetest::Marker;
using enginetest::Other;
using enginetest::SpecialMarker;

// Keeps the order of the input and turns a null entry into "<null>", so a hole in a list shows up
// as a failed comparison instead of a crash.
std::vector<std::string> namesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* g : objects) out.push_back(g ? g->name() : "<null>");
    return out;
}

std::vector<std::string> rootNames() { return namesOf(engine::Engine::get().roots()); }

// Each test gets a new world, so its scene starts without roots; that is what lets a test compare
// the full list of roots.
class GameObjectTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

TEST_F(GameObjectTest, NameTagAndActivityFollowTheParent) {
    GameObject& root = GameObject::create("Root");
    GameObject& child = GameObject::create("Child", &root);
    GameObject& grandchild = GameObject::create("Grandchild", &child);

    EXPECT_EQ(grandchild.name(), "Grandchild");
    EXPECT_EQ(grandchild.tag(), "Untagged");
    grandchild.setTag("Player");
    grandchild.setName("Hero");
    EXPECT_TRUE(grandchild.compareTag("Player"));
    EXPECT_FALSE(grandchild.compareTag("Untagged"));
    EXPECT_EQ(grandchild.name(), "Hero");
    EXPECT_EQ(grandchild.root(), &root);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_TRUE(grandchild.isChildOf(root));
    EXPECT_FALSE(root.isChildOf(grandchild));

    // activeSelf is the object's own flag, while activeInHierarchy also asks for every parent up
    // to the root. Switching the root off therefore changes the second value for the whole tree
    // and leaves the children's flags alone.
    root.setActive(false);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());

    // An object made under an inactive parent is inactive in the hierarchy from the start.
    GameObject& late = GameObject::create("Late", &child);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_FALSE(late.activeInHierarchy());

    // The child's own flag now goes off while the root is off. When the root comes back, the child
    // and all below it stay inactive until that flag is set again.
    child.setActive(false);
    root.setActive(true);
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    child.setActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_TRUE(late.activeInHierarchy());
}

TEST_F(GameObjectTest, SetParentMovesToTheEndAndKeepsTheOrderOfTheRest) {
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B");
    GameObject& x = GameObject::create("x", &a);
    GameObject& y = GameObject::create("y", &a);
    GameObject& z = GameObject::create("z", &a);
    GameObject::create("w", &b);

    // y was between x and z, so this shows that taking it out closes the gap without reordering,
    // and that it lands behind w.
    y.setParent(&b);
    EXPECT_EQ(namesOf(a.children()), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(namesOf(b.children()), (std::vector<std::string>{"w", "y"}));
    EXPECT_EQ(y.parent(), &b);

    z.setParent(&b, 0);
    EXPECT_EQ(namesOf(b.children()), (std::vector<std::string>{"z", "w", "y"}));

    // Without a parent the object becomes a root and goes behind the roots already there, A and B.
    x.setParent(nullptr);
    EXPECT_EQ(x.parent(), nullptr);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"A", "B", "x"}));
    EXPECT_EQ(a.childCount(), 0u);

    // Re-parenting under the parent it already has leaves it where it is; an index moves it.
    GameObject* w = b.findChild("w");
    ASSERT_NE(w, nullptr);
    w->setParent(&b);
    EXPECT_EQ(namesOf(b.children()), (std::vector<std::string>{"z", "w", "y"}));
    // The index counts after the object is taken out: z, w, y without w is z, y, and place 2 is
    // then the end, which gives z, y, w.
    w->setParent(&b, 2);
    EXPECT_EQ(namesOf(b.children()), (std::vector<std::string>{"z", "y", "w"}));
}

TEST_F(GameObjectTest, SetParentRefusesCyclesWithALogLine) {
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B", &a);
    GameObject& c = GameObject::create("C", &b);

    // c is two levels below a, so the refusal has to look at the whole chain of parents, not just
    // at the object itself, which the next line tries. Otherwise the three would form a ring with
    // no root.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(world.log().containing("child of itself").size(), 2u);
}

TEST_F(GameObjectTest, SetParentUnderAnInactiveParentDeactivates) {
    GameObject& off = GameObject::create("Off");
    off.setActive(false);
    GameObject& mover = GameObject::create("Mover");
    // Moving changes only the inherited part: mover's own flag stays on, so back at the top it is
    // active again.
    mover.setParent(&off);
    EXPECT_FALSE(mover.activeInHierarchy());
    mover.setParent(nullptr);
    EXPECT_TRUE(mover.activeInHierarchy());
}

TEST_F(GameObjectTest, SiblingIndex) {
    struct Case {
        const char* what;
        int move;       // index into a b c d of the object to move
        int to;         // argument of setSiblingIndex
        std::vector<std::string> expected;
    };
    // The target index applies to the list without the moved object. "one down" takes a out,
    // leaving b c d, and puts it at place 1: b a c d. 99 is cut to the last place, 3.
    const Case cases[] = {
        {"to the front", 2, 0, {"c", "a", "b", "d"}},
        {"one down", 0, 1, {"b", "a", "c", "d"}},
        {"to the back", 0, 3, {"b", "c", "d", "a"}},
        {"past the end clamps", 1, 99, {"a", "c", "d", "b"}},
        {"-1 is last", 1, -1, {"a", "c", "d", "b"}},
        {"onto itself", 2, 2, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = GameObject::create("P");
        std::vector<GameObject*> kids;
        for (const char* n : {"a", "b", "c", "d"}) kids.push_back(&GameObject::create(n, &parent));
        kids[static_cast<size_t>(c.move)]->setSiblingIndex(c.to);
        EXPECT_EQ(namesOf(parent.children()), c.expected);
        // Checks that the index each child reports agrees with its place in the list, also for the
        // ones that only shifted.
        for (size_t i = 0; i < parent.childCount(); ++i) EXPECT_EQ(parent.child(i)->siblingIndex(), static_cast<int>(i));
    }

    GameObject& parent = GameObject::create("Q");
    GameObject& a = GameObject::create("a", &parent);
    GameObject::create("b", &parent);
    GameObject& c = GameObject::create("c", &parent);
    c.setAsFirstSibling();
    a.setAsLastSibling();
    EXPECT_EQ(namesOf(parent.children()), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(parent.child(7), nullptr);

    // Roots have sibling indexes too.
    parent.setAsFirstSibling();
    EXPECT_EQ(parent.siblingIndex(), 0);
    // The roots made in the loop came before this one, so being at the front takes a real move.
    EXPECT_EQ(engine::Engine::get().roots().front(), &parent);
}

TEST_F(GameObjectTest, FindChildByPath) {
    GameObject& root = GameObject::create("Root");
    GameObject& panel = GameObject::create("Panel", &root);
    GameObject& button = GameObject::create("Button", &panel);
    GameObject& label = GameObject::create("Label", &button);
    GameObject& hidden = GameObject::create("Hidden", &root);
    hidden.setActive(false);
    GameObject& inHidden = GameObject::create("Inner", &hidden);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Each part between slashes must name a direct child of the object found so far. An empty path
    // does not stand for the object itself, and the empty part in Panel//Button matches no child.
    const Case cases[] = {
        {"Panel", &panel},
        {"Panel/Button", &button},
        {"Panel/Button/Label", &label},
        {"Hidden/Inner", &inHidden},  // inactive children are found too
        {"Button", nullptr},          // only direct children at each step
        {"Panel/Missing", nullptr},
        {"Missing/Button", nullptr},
        {"", nullptr},
        {"Panel//Button", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root.findChild(c.path), c.expected);
    }
    EXPECT_EQ(panel.findChild("Button/Label"), &label);
}

TEST_F(GameObjectTest, ComponentsByType) {
    GameObject& root = GameObject::create("Root");
    Marker& plain = root.addComponent<Marker>(1);
    root.addComponent<Other>();
    SpecialMarker& special = root.addComponent<SpecialMarker>(2);

    EXPECT_EQ(root.getComponent<Marker>(), &plain);
    EXPECT_EQ(root.getComponent<SpecialMarker>(), &special);
    EXPECT_EQ(plain.getComponent<Other>(), root.getComponent<Other>());
    // SpecialMarker is also found as a Marker, so this gives both in the order they were added,
    // and getComponent<Marker> gives the first of them.
    const auto markers = root.getComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], &plain);
    EXPECT_EQ(markers[1], &special);
    EXPECT_EQ(root.componentCount(), 3u);

    GameObject& bare = GameObject::create("Bare");
    EXPECT_EQ(bare.getComponent<Marker>(), nullptr);
    EXPECT_TRUE(bare.getComponents<Marker>().empty());
}

TEST_F(GameObjectTest, ComponentInChildrenIsDepthFirstAndSkipsInactive) {
    //   Top
    //   ├── A            (inactive)  Marker 10
    //   │   └── A1                   Marker 11
    //   ├── B
    //   │   └── B1                   Marker 21
    //   └── C                        Marker 30
    GameObject& top = GameObject::create("Top");
    GameObject& a = GameObject::create("A", &top);
    GameObject& a1 = GameObject::create("A1", &a);
    GameObject& b = GameObject::create("B", &top);
    GameObject& b1 = GameObject::create("B1", &b);
    GameObject& c = GameObject::create("C", &top);
    a.addComponent<Marker>(10);
    a1.addComponent<Marker>(11);
    b1.addComponent<Marker>(21);
    c.addComponent<Marker>(30);
    // This also hides A1, whose own flag is still on.
    a.setActive(false);

    auto ids = [](const std::vector<Marker*>& found) {
        std::vector<int> out;
        for (const Marker* m : found) out.push_back(m->id);
        return out;
    };

    ASSERT_NE(top.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(top.getComponentInChildren<Marker>()->id, 21);  // B1 comes before C: depth first
    EXPECT_EQ(top.getComponentInChildren<Marker>(true)->id, 10);
    EXPECT_EQ(ids(top.getComponentsInChildren<Marker>()), (std::vector<int>{21, 30}));
    EXPECT_EQ(ids(top.getComponentsInChildren<Marker>(true)), (std::vector<int>{10, 11, 21, 30}));

    // Asked on an inactive object, only includeInactive finds anything, its own components included.
    EXPECT_EQ(a.getComponentInChildren<Marker>(), nullptr);
    EXPECT_TRUE(a.getComponentsInChildren<Marker>().empty());
    EXPECT_EQ(a.getComponentInChildren<Marker>(true)->id, 10);

    // In parents: this object first, then up the chain.
    GameObject& deep = GameObject::create("Deep", &b1);
    // Deep has no marker of its own, so the search moves up to its parent B1.
    EXPECT_EQ(deep.getComponentInParent<Marker>()->id, 21);
    EXPECT_EQ(b1.getComponentInParent<Marker>()->id, 21);
    // Neither B nor Top has a marker; the one below in B1 does not count.
    EXPECT_EQ(b.getComponentInParent<Marker>(), nullptr);
    // A1 has a marker but is inactive because of A, so it is skipped unless inactive objects are
    // asked for.
    EXPECT_EQ(a1.getComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(a1.getComponentInParent<Marker>(true)->id, 11);
}

TEST_F(GameObjectTest, FindByNameTagAndTypeSeeActiveObjectsOnly) {
    // Menu and Off are made before Hud, so their two inactive buttons come first in the tree. A
    // search that ignored activity would return one of them.
    GameObject& menu = GameObject::create("Menu");
    GameObject& hiddenButton = GameObject::create("Button", &menu);
    hiddenButton.setActive(false);
    hiddenButton.setTag("Clickable");
    hiddenButton.addComponent<Marker>(1);
    GameObject& off = GameObject::create("Off");
    off.setActive(false);
    // Its own flag is on; only the parent makes it inactive, so the search has to go by
    // activeInHierarchy.
    GameObject& underOff = GameObject::create("Button", &off);
    underOff.setTag("Clickable");
    GameObject& hud = GameObject::create("Hud");
    GameObject& visible = GameObject::create("Button", &hud);
    visible.setTag("Clickable");
    visible.addComponent<Marker>(2);
    GameObject& second = GameObject::create("Second", &hud);
    second.setTag("Clickable");

    EXPECT_EQ(GameObject::find("Button"), &visible);
    EXPECT_EQ(GameObject::find("Hud"), &hud);
    EXPECT_EQ(GameObject::find("Off"), nullptr);
    EXPECT_EQ(GameObject::find("Nobody"), nullptr);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Clickable"), (std::vector<GameObject*>{&visible, &second}));
    EXPECT_TRUE(GameObject::findGameObjectsWithTag("None").empty());

    ASSERT_NE(GameObject::findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::findObjectOfType<Marker>()->id, 2);
    // With inactive ones included, the button in Menu comes first and its id 1 is found.
    EXPECT_EQ(GameObject::findObjectOfType<Marker>(true)->id, 1);
    EXPECT_EQ(GameObject::findObjectOfType<Other>(true), nullptr);

    // Depth first: a match deep in the first root comes before a shallow one in a later root.
    GameObject& deep = GameObject::create("Target", &GameObject::create("Inner", &menu));
    GameObject::create("Target", &hud);
    EXPECT_EQ(GameObject::find("Target"), &deep);
}

}  // namespace
