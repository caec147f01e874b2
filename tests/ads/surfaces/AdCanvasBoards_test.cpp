// The pooled in-scene boards: pool set-up from the templates, hand-out and return, the preference for a
// loaded free board, the network's pool rules, showing and hiding the surfaces, and the per-frame facing
// and height follow of a board with a target.
#include "ads/surfaces/BaseAdCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasHelper.h"
#include "ads/surfaces/AdCanvasRenderer.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/ads/surfaces/AdCanvasTestNetwork.h"
#include "tests/support/TestWorld.h"

namespace {

using adcanvas_test::TestBoard;
using adcanvas_test::TestNetwork;
using mygame::sdk::AdCanvasHelper;
using mygame::sdk::AdCanvasRenderer;
using mygame::sdk::AdCanvasSize;
using mygame::sdk::AdCanvasTransform;
using mygame::sdk::AdCanvasType;
using mygame::sdk::BaseAdCanvasObject;
using mygame::sdk::BaseAdInfo;
using engine::GameObject;
using engine::Vector3;

// A board template: a surface object with its renderer, holding the ad picture's renderer and the house
// default picture's renderer, and one frame object.
TestBoard& makeTemplate(GameObject& parent, AdCanvasSize shape, const std::string& name) {
    // The name goes to the new object under the given parent, and the surface and frame hang below
    // it, so a copy of this one object brings a full set of parts with it.
    GameObject& ob = GameObject::create(name, &parent);
    AdCanvasTransform::ensure(ob);
    auto& board = ob.addComponent<TestBoard>();
    board.adType = shape;
    GameObject& surface = GameObject::create("Surface", &ob);
    surface.addComponent<AdCanvasRenderer>();
    auto& mesh = GameObject::create("Mesh", &surface).addComponent<AdCanvasRenderer>();
    auto& def = GameObject::create("Default", &surface).addComponent<AdCanvasRenderer>();
    auto info = std::make_shared<BaseAdInfo>();
    // Both references are weak and point into this template's own tree. A copied board must have
    // them turned to its own children, or showing the copy would switch the template's renderers.
    info->mesh = engine::Weak<AdCanvasRenderer>(&mesh);
    info->defaultMesh = engine::Weak<AdCanvasRenderer>(&def);
    // Starts true on the template only so that the pool test can tell a copy, where it is expected
    // false, from the template, which keeps it.
    info->isLoadDefault = true;
    board.listAdInfo.push_back(info);
    // The frame sits beside the surface, not under it, and is switched through the object's active
    // flag, while the surface and its two pictures are switched through their renderers.
    board.listObBoard.emplace_back(&GameObject::create("Frame", &ob));
    return board;
}

// A scene with one network that owns two templates and one coordinator over it. The TestWorld
// member is built before the constructor body runs, so the engine exists when the first object is
// created.
struct BoardWorld {
    explicit BoardWorld(TestNetwork::PoolRules rules = {"cvtest_default"}) {
        // The rotation holds key 0 alone, so a request through AdCanvasHelper::GenAd has just this
        // network to ask.
        mygame::sdk::PlayerPrefsBase::Instance().setString("cf_list_adcanvas", "0");
        // An empty video cycle keeps a 6x5 request a 6x5 request whatever memory the test device
        // reports; otherwise some would ask for the video shape, which has no template here.
        mygame::sdk::PlayerPrefsBase::Instance().setString("cf_adcanvas_video", "");
        boards = &GameObject::create("Boards");
        square = &makeTemplate(*boards, AdCanvasSize::Size6x5, "Square");
        strip = &makeTemplate(*boards, AdCanvasSize::Size32x5, "Strip");
        net = &GameObject::create("AdTestHelper").addComponent<TestNetwork>();
        net->serves = true;
        net->rules = rules;
        // Rules and templates are in place before the coordinator wakes the network, because the
        // pools are filled from them during start-up.
        net->AdsTemplates = {engine::Weak<BaseAdCanvasObject>(square), engine::Weak<BaseAdCanvasObject>(strip)};
        GameObject& ob = GameObject::create("AdCanvasHelper");
        // The object stays inactive while the component is added and its list filled. Waking
        // happens on activation, so an active object would wake the coordinator with an empty
        // list.
        ob.setActive(false);
        coordinator = &ob.addComponent<AdCanvasHelper>();
        coordinator->listAdRes.emplace_back(net);
        ob.setActive(true);
        // One frame lets the start step run after waking; the tests begin with pools that are
        // ready.
        world.step();
    }

    // Asks the network directly, without the coordinator's rotation. By default there is no
    // target, no facing and no height follow, so a board stays where it is put.
    BaseAdCanvasObject* take(AdCanvasSize shape = AdCanvasSize::Size6x5, Vector3 pos = {1, 2, 3},
                             const std::string& placement = "cv_pl", AdCanvasTransform* target = nullptr,
                             int stateLookat = 0, bool follow = false) {
        return net->getAdsWithType(shape, placement, pos, {0, 0, 1}, target, stateLookat, follow);
    }
    // A shape without a pool gives the same empty result as a pool with an empty list. Entries are
    // copied unfiltered and in list order, so a leftover entry makes a comparison or an emptiness
    // check fail.
    std::vector<BaseAdCanvasObject*> listed(const std::map<AdCanvasSize, TestNetwork::ObjectWithType>& lists,
                                            AdCanvasSize shape) const {
        std::vector<BaseAdCanvasObject*> out;
        if (auto it = lists.find(shape); it != lists.end())
            for (const auto& b : it->second.listAds) out.push_back(b.get());
        return out;
    }
    std::vector<BaseAdCanvasObject*> freeList(AdCanvasSize s = AdCanvasSize::Size6x5) const { return listed(net->listAdsFree, s); }
    std::vector<BaseAdCanvasObject*> useList(AdCanvasSize s = AdCanvasSize::Size6x5) const { return listed(net->listAdsUse, s); }

    testing_support::TestWorld world;
    GameObject* boards = nullptr;
    TestBoard* square = nullptr;
    TestBoard* strip = nullptr;
    TestNetwork* net = nullptr;
    AdCanvasHelper* coordinator = nullptr;
};

// The three accessors read the first entry, the only one makeTemplate adds; at() throws if set-up
// or copying lost it.
AdCanvasRenderer* meshOf(BaseAdCanvasObject& b) { return b.listAdInfo.at(0)->mesh.get(); }
AdCanvasRenderer* defaultOf(BaseAdCanvasObject& b) { return b.listAdInfo.at(0)->defaultMesh.get(); }
GameObject* frameOf(BaseAdCanvasObject& b) { return b.listObBoard.at(0).get(); }

// ---- Pool ----

TEST(AdCanvasBoards, TemplatesAreTheFirstFreeBoardsAndLaterBoardsAreCopiesWithTheirOwnParts) {
    BoardWorld w;
    // The template doubles as the first pool member, so it must be hidden at start-up, set up
    // exactly once and carry the placement named in the rules until someone asks for a board.
    EXPECT_FALSE(w.square->gameObject().activeSelf());
    EXPECT_EQ(w.square->initCount, 1);
    EXPECT_EQ(w.square->placement, "cvtest_default");
    EXPECT_EQ(w.square->adCanvasHelper(), w.net);
    EXPECT_EQ(w.freeList(), std::vector<BaseAdCanvasObject*>{w.square});
    EXPECT_TRUE(w.useList().empty());
    EXPECT_TRUE(w.useList(AdCanvasSize::Size32x5).empty());

    // The first request takes the template itself, through the coordinator's rotation.
    BaseAdCanvasObject* first = AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv_a", {1, 2, 3}, false, {0, 0, 1});
    ASSERT_EQ(first, w.square);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->placement, "cv_a");
    EXPECT_EQ(first->transform().position(), (Vector3{1, 2, 3}));
    // The requested position is kept apart from the transform's. They agree here because the
    // default rules add no offset; the offset test shows them differ.
    EXPECT_EQ(first->pos, (Vector3{1, 2, 3}));

    // The next one is a copy of the template beside it, set up for its placement.
    BaseAdCanvasObject* second = w.take(AdCanvasSize::Size6x5, {4, 5, 6}, "cv_b");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // A copy is a sibling of the template. As a child it would disappear whenever the template was
    // returned and made inactive.
    EXPECT_EQ(second->gameObject().parent(), w.boards);
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(second->placement, "cv_b");
    EXPECT_EQ(second->adCanvasHelper(), w.net);
    EXPECT_EQ(second->transform().position(), (Vector3{4, 5, 6}));
    ASSERT_NE(meshOf(*second), nullptr);
    // These checks prove that the weak references were turned to the copy's own parts and don't
    // still lead into the template.
    EXPECT_TRUE(meshOf(*second)->gameObject().isChildOf(second->gameObject()));
    EXPECT_TRUE(defaultOf(*second)->gameObject().isChildOf(second->gameObject()));
    EXPECT_TRUE(frameOf(*second)->isChildOf(second->gameObject()));
    EXPECT_FALSE(second->listAdInfo[0]->isLoadDefault);
    EXPECT_TRUE(w.square->listAdInfo[0]->isLoadDefault);
    // The value must be present before its size is read, hence the assert. One entry matches the
    // single ad info the template carries.
    ASSERT_NE(second->dicAds(), std::nullopt);
    EXPECT_EQ(second->dicAds()->size(), 1u);
    EXPECT_EQ(w.useList(), (std::vector<BaseAdCanvasObject*>{first, second}));

    // No pool for the shape: none.
    EXPECT_EQ(w.take(AdCanvasSize::Size300x600), nullptr);
}

// With both shapes sharing one pool and a limit of one, a 32x5 board in use also blocks a 6x5
// request.
TEST(AdCanvasBoards, TheUseLimitRefusesUntilABoardIsReturned) {
    TestNetwork::PoolRules rules{"cvgg_default"};
    rules.useLimit = 1;
    // Sends the 32x5 request to the 6x5 pool, which is why the square template comes back and the
    // strip stays unused.
    rules.poolUnder6x5 = true;
    BoardWorld w(rules);
    BaseAdCanvasObject* only = w.take(AdCanvasSize::Size32x5);  // pooled under 6x5
    ASSERT_EQ(only, w.square);
    EXPECT_EQ(w.take(), nullptr);
    w.net->freeAd(only);
    // The return lowers the count from one to zero, so the same board can go out again. It is in
    // use when it is destroyed below.
    EXPECT_EQ(w.take(), w.square);

    // A board destroyed by the scene no longer counts.
    engine::destroy(w.square->gameObject());
    w.world.step();
    EXPECT_EQ(w.take(), nullptr);  // no template left to copy, but the limit is free again
    // A null answer alone would look the same with the limit still reached; the empty use list
    // shows that the destroyed board was dropped from the count.
    EXPECT_TRUE(w.useList().empty());
}

TEST(AdCanvasBoards, AFreeBoardWithAnAdIsPreferredElseTheFirstFree) {
    BoardWorld w;
    BaseAdCanvasObject* a = w.take();
    BaseAdCanvasObject* b = w.take();
    w.net->freeAd(a);
    w.net->freeAd(b);
    // Boards join the free list at its end, in the order of their return. The choice below depends
    // on this order.
    ASSERT_EQ(w.freeList(), (std::vector<BaseAdCanvasObject*>{a, b}));
    // Only the second free board has an ad, so taking the first in the list would give a and fail
    // the next check.
    b->isAdLoaded = true;
    EXPECT_EQ(w.take(AdCanvasSize::Size6x5, {}, "cv_again"), b);
    EXPECT_EQ(b->placement, "cv_again");
    w.net->freeAd(b);
    // After b's return the list is a, b again. With neither loaded, the choice falls back to the
    // first entry.
    b->isAdLoaded = false;
    EXPECT_EQ(w.take(), a);
}

TEST(AdCanvasBoards, ReturningIsIdempotentAndReturnAllWalksEachUseListBackwards) {
    BoardWorld w;
    BaseAdCanvasObject* a = w.take();
    BaseAdCanvasObject* b = w.take();
    BaseAdCanvasObject* c = w.take();
    BaseAdCanvasObject* s = w.take(AdCanvasSize::Size32x5);
    AdCanvasHelper::FreeAd(b);
    // The second return must change nothing. A board listed twice as free could be handed to two
    // callers at once.
    AdCanvasHelper::FreeAd(b);
    EXPECT_EQ(w.freeList(), std::vector<BaseAdCanvasObject*>{b});
    EXPECT_FALSE(b->gameObject().activeSelf());
    AdCanvasHelper::FreeAd(nullptr);

    AdCanvasHelper::FreeAll();
    // b was free already. The use list still held a, c; walked from its end it adds c and then a,
    // giving b, c, a. Going backwards means that removing an entry leaves the positions still to
    // visit unchanged.
    EXPECT_EQ(w.freeList(), (std::vector<BaseAdCanvasObject*>{b, c, a}));
    EXPECT_EQ(w.freeList(AdCanvasSize::Size32x5), std::vector<BaseAdCanvasObject*>{s});
    EXPECT_TRUE(w.useList().empty());
    for (BaseAdCanvasObject* board : {a, c, s}) EXPECT_FALSE(board->gameObject().activeSelf());
}

// ---- Showing ----

TEST(AdCanvasBoards, ShowAndHideSwitchTheSurfacesAndTheFrame) {
    BoardWorld w;
    BaseAdCanvasObject* board = w.take();
    ASSERT_NE(board, nullptr);
    // Not loaded at set-up: hidden.
    AdCanvasRenderer* surface = board->gameObject().findChild("Surface")->getComponent<AdCanvasRenderer>();
    // The board object itself is active after hand-out; what keeps it invisible is that its
    // renderers are off and its frame inactive until showAds.
    EXPECT_FALSE(surface->enabled());
    EXPECT_FALSE(meshOf(*board)->enabled());
    EXPECT_FALSE(defaultOf(*board)->enabled());
    EXPECT_FALSE(frameOf(*board)->activeSelf());

    // The first two flags are inputs, the last two the expected state of the default picture and
    // the frame. The surface and the ad picture are expected on in all three cases.
    struct Case {
        const char* name;
        bool useMyDefault, disableObj;
        bool defaultOn, frameOn;
    };
    for (const Case& c : std::vector<Case>{{"house default and frame", true, false, true, true},
                                           {"no house default", false, false, false, true},
                                           {"frame kept hidden", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one board, so both switches must take effect at the next showAds without
        // a new hand-out. disableObj holds back the frame alone.
        w.coordinator->useMyDefault = c.useMyDefault;
        board->disableObj = c.disableObj;
        board->showAds();
        EXPECT_TRUE(surface->enabled());
        EXPECT_TRUE(meshOf(*board)->enabled());
        EXPECT_EQ(defaultOf(*board)->enabled(), c.defaultOn);
        EXPECT_EQ(frameOf(*board)->activeSelf(), c.frameOn);
        // Hiding must clear everything whatever the case had switched on, which also gives the
        // next case a dark board to start from.
        board->hideAds();
        EXPECT_FALSE(surface->enabled());
        EXPECT_FALSE(meshOf(*board)->enabled());
        EXPECT_FALSE(defaultOf(*board)->enabled());
        EXPECT_FALSE(frameOf(*board)->activeSelf());
    }
}

// ---- Placement, facing and height follow ----

TEST(AdCanvasBoards, TheNetworksOffsetAndFacingRuleApplyAtHandOut) {
    TestNetwork::PoolRules rules{"cvgd_default"};
    rules.offset = {0, 7, 0};
    // Turns a requested facing state of 0 into 1, even though this request has no target.
    rules.alwaysFace = true;
    BoardWorld w(rules);
    BaseAdCanvasObject* board = w.take(AdCanvasSize::Size6x5, {0, 2, 5}, "cv", nullptr, 0);
    ASSERT_NE(board, nullptr);
    // The offset is added to the requested point: 2 + 7 = 9 in height. The stored pos keeps the
    // plain 2.
    EXPECT_EQ(board->transform().position(), (Vector3{0, 9, 5}));
    EXPECT_EQ(board->pos, (Vector3{0, 2, 5}));
    EXPECT_EQ(board->stateLoockat, 1);
}

TEST(AdCanvasBoards, ABoardTurnsAboutTheVerticalAxisToFaceItsTarget) {
    BoardWorld w;
    auto& target = AdCanvasTransform::ensure(GameObject::create("Player"));
    target.setPosition({3, 10, 3});
    // State 1 turns the board on every frame; state 2, used for the strip, turns it once and then
    // drops to 0.
    BaseAdCanvasObject* every = w.take(AdCanvasSize::Size6x5, {0, 0, 0}, "cv", &target, 1);
    BaseAdCanvasObject* once = w.take(AdCanvasSize::Size32x5, {0, 0, 0}, "cv", &target, 2);
    ASSERT_NE(every, nullptr);
    ASSERT_NE(once, nullptr);
    w.world.step(0.1);
    // From the origin the target lies 3 along x and 3 along z, which is 45 degrees. Its height of
    // 10 must not tilt the board, so the x angle stays exactly 0.
    EXPECT_NEAR(every->transform().eulerAngles().y, 45.0f, 1e-4);
    EXPECT_EQ(every->transform().eulerAngles().x, 0.0f);
    EXPECT_EQ(every->transform().position().y, 0.0f);  // facing never moves it
    EXPECT_NEAR(once->transform().eulerAngles().y, 45.0f, 1e-4);
    EXPECT_EQ(once->stateLoockat, 0);

    target.setPosition({-3, 0, 0});
    w.world.step(0.1);
    // The target is now straight along negative x, at -90 degrees. Only the board in state 1
    // follows; the other keeps its 45.
    EXPECT_NEAR(every->transform().eulerAngles().y, -90.0f, 1e-4);
    EXPECT_NEAR(once->transform().eulerAngles().y, 45.0f, 1e-4);

    // The target destroyed: the board stays as it is.
    engine::destroy(target.gameObject());
    w.world.step(0.1);
    w.world.step(0.1);
    EXPECT_NEAR(every->transform().eulerAngles().y, -90.0f, 1e-4);
}

TEST(AdCanvasBoards, AFollowingBoardRisesWithItsTargetAtMost7Point5UnitsASecond) {
    BoardWorld w;
    auto& target = AdCanvasTransform::ensure(GameObject::create("Player"));
    // Following starts with the target at height 0, and that height is the origin from which later
    // rises are measured.
    BaseAdCanvasObject* board = w.take(AdCanvasSize::Size6x5, {0, 0, 0}, "cv", &target, 0, true);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isFollowY);

    target.setPosition({0, 0.8f, 0});  // within 1 of where following began
    w.world.stepFrames(5, 0.1);
    EXPECT_EQ(board->transform().position().y, 0.0f);

    target.setPosition({0, 3.05f, 0});  // the whole rise since following began, 0.75 a frame
    w.world.step(0.1);
    // The limit is speed times frame time: 7.5 * 0.1 = 0.75. The distance to cover is 3.05 from
    // the origin, not the 2.25 since the last move.
    EXPECT_NEAR(board->transform().position().y, 0.75f, 1e-4);
    w.world.stepFrames(3, 0.1);
    EXPECT_NEAR(board->transform().position().y, 3.0f, 1e-4);
    w.world.stepFrames(5, 0.1);  // 0.05 to go waits
    EXPECT_NEAR(board->transform().position().y, 3.0f, 1e-4);
    // Four frames of 0.75 make 3.0, and 3.05 - 3.0 leaves 0.05. So small a rest is kept in
    // yWillSet and not applied, however many frames pass.
    EXPECT_NEAR(board->yWillSet, 0.05f, 1e-4);

    // A new hand-out resets the follow state.
    w.net->freeAd(board);
    BaseAdCanvasObject* again = w.take(AdCanvasSize::Size6x5, {0, 0, 0}, "cv", &target, 0, true);
    ASSERT_EQ(again, board);
    // The leftover 0.05 must not reach the next user of the board, and the origin becomes the
    // target's present height, so standing at 3.05 counts as no rise.
    EXPECT_EQ(board->yWillSet, 0.0f);
    EXPECT_NEAR(board->yTagetOrigin, 3.05f, 1e-6);
}

}  // namespace
