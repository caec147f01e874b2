// The ad manager's adapter registry (filled once from the scene's references, in its fixed order;
// resolving network keys and pseudo-keys to enabled adapters) and its native-ad orchestration over
// scripted adapters: the "nt_" names, the remove-ads state, the placement rules hiding the slot, and
// the answer when no AdMob adapter can serve the request.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsNativeObject;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::PlayerPrefsBase;
using testing_support::ScriptedAdapter;
using Request = ScriptedAdapter::Request;
using Requests = std::vector<Request>;

// Each test starts from the adapters this fixture builds, creates a manager through makeManager,
// and compares the exact requests each scripted adapter recorded. Members are initialised in
// declaration order and the adapters are built by initialisers that call adapter(), so the world
// and the made_ list must stay declared above them.
class AdsHelperNativeTest : public ::testing::Test {
protected:
    // Puts the adapter on a game object of its own, named after the key, so key 10 gives "ads10".
    // Tests may call it again for a key the fixture already has; that makes a separate adapter,
    // which no manager knows until a reference is set to it.
    ScriptedAdapter& adapter(int32_t key, bool enable = true) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        options.enable = enable;
        ScriptedAdapter& made = engine::GameObject::create(options.name).addComponent<ScriptedAdapter>(options);
        made_.emplace_back(&made);
        return made;
    }

    // A manager whose references are set before it is created, as the scene sets them.
    template <typename SetFields>
    AdsHelper& makeManager(SetFields setFields) {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object is inactive while the component is added and its fields are set, and is only
        // then activated. The registry is filled at creation, so a reference assigned later would
        // be left out.
        object.setActive(false);
        AdsHelper& manager = object.addComponent<AdsHelper>();
        setFields(manager);
        object.setActive(true);
        // Its first frame initialises the networks; what the tests ask comes after.
        world.step();
        // Drops what the adapters recorded during start-up, so tests can compare whole request
        // lists. The references are weak because a test may have destroyed an adapter or restarted
        // the world; those entries are skipped.
        for (const engine::Weak<ScriptedAdapter>& made : made_)
            if (ScriptedAdapter* a = made.get()) a->clearRequests();
        return manager;
    }

    // The usual scene: keys 0, 10, 3, 8 (disabled) and 9.
    AdsHelper& makeUsualManager() {
        return makeManager([this](AdsHelper& m) {
            m.adsAdmobMy = &admob;
            m.adsAdmobMyLower = &admobLower;
            m.adsIron = &iron;
            m.adsMyTarget = &myTarget;
            m.adsMyYandex = &yandex;
        });
    }

    AdsNativeObject& makeSlot() { return engine::GameObject::create("slot").addComponent<AdsNativeObject>(); }

    // Can be called after the manager has run its first frame. The test using it does so, and
    // therefore also requires later requests to notice the change.
    static void removeAds() { PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 1); }

    // Every callback made here appends to the same list, so the size of states counts the answers
    // to all of a test's requests together.
    mygame::sdk::AdCallBack collect() {
        return [this](AD_State s) { states.push_back(s); };
    }

    // Every request any adapter but the AdMob one was given.
    size_t otherRequests() const {
        return admobLower.requests().size() + iron.requests().size() + myTarget.requests().size() +
               yandex.requests().size();
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    std::vector<engine::Weak<ScriptedAdapter>> made_;  // every adapter made, in order (before they are made)
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    ScriptedAdapter& admob = adapter(0);
    ScriptedAdapter& admobLower = adapter(10);
    ScriptedAdapter& iron = adapter(3);
    ScriptedAdapter& myTarget = adapter(8, false);
    ScriptedAdapter& yandex = adapter(9);
    std::vector<AD_State> states;
};

// ---- The adapter registry ----

TEST_F(AdsHelperNativeTest, RegistryHoldsTheSetReferencesInItsFixedOrderFilledOnce) {
    AdsHelper& manager = makeUsualManager();
    std::vector<int32_t> keys;
    std::vector<AdsBase*> registered;
    for (const auto& entry : manager.listAds) {
        keys.push_back(entry.key);
        registered.push_back(entry.ads.get());
    }
    // The order is not numeric: 10 comes before 3. The disabled key 8 is registered too; being
    // disabled matters only when a key is looked up.
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 10, 3, 8, 9}));
    EXPECT_EQ(registered, (std::vector<AdsBase*>{&admob, &admobLower, &iron, &myTarget, &yandex}));

    // A reference set after creation is not registered.
    manager.adsApplovinMax = &adapter(6);
    EXPECT_EQ(manager.listAds.size(), 5u);
    EXPECT_EQ(manager.getAdsFromId(6), nullptr);

    // A later manager fills nothing.
    AdsHelper& second = makeManager([this](AdsHelper& m) { m.adsAdmobMy = &admob; });
    // This manager's reference was set before creation, just like the first one's, so the empty
    // list comes from the registry having been filled already and not from a missing reference.
    EXPECT_TRUE(second.listAds.empty());
    EXPECT_EQ(second.getAdsFromId(0), nullptr);
}

TEST_F(AdsHelperNativeTest, KeysResolveToEnabledAdaptersAndPseudoKeysToTheirNetwork) {
    AdsHelper& manager = makeUsualManager();
    struct Case {
        int type;
        AdsBase* expected;
    };
    // 20 to 23 all lead to the adapter of key 0, and 19 and 24 check both edges of that range. 60
    // and 61 give null here because this scene sets no adapter for them.
    const std::vector<Case> cases = {
        {0, &admob},   {10, &admobLower}, {3, &iron},     {9, &yandex},  {8, nullptr},  // 8 is disabled
        {20, &admob},  {21, &admob},      {22, &admob},   {23, &admob},  {19, nullptr}, {24, nullptr},
        {60, nullptr}, {61, nullptr},     {6, nullptr},   {11, nullptr}, {12, nullptr}, {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(manager.getAdsFromId(c.type), c.expected);
    }

    // A destroyed adapter resolves to nothing.
    engine::destroy(yandex.gameObject());
    // Runs a frame so that the lookup concerns an adapter destroyed in an earlier frame. The test
    // never touches the registry entry itself.
    world.step();
    EXPECT_EQ(manager.getAdsFromId(9), nullptr);
}

TEST_F(AdsHelperNativeTest, PseudoKeysFollowTheirNetworksEnabledState) {
    ScriptedAdapter& maxMy = adapter(60);
    // A second adapter with key 0. The fixture's own one is enabled but not referenced by this
    // manager, so the null results below also show that only registered adapters count.
    ScriptedAdapter& admobOff = adapter(0, false);
    AdsHelper& manager = makeManager([&](AdsHelper& m) {
        m.adsAdmobMy = &admobOff;
        m.adsApplovinMaxMy = &maxMy;
    });
    EXPECT_EQ(manager.getAdsFromId(60), &maxMy);
    EXPECT_EQ(manager.getAdsFromId(61), &maxMy);
    EXPECT_EQ(manager.getAdsFromId(0), nullptr);
    EXPECT_EQ(manager.getAdsFromId(20), nullptr);
    EXPECT_EQ(manager.getAdsFromId(23), nullptr);
    // Flipped after registration and with no new manager, so the lookup has to read the flag on
    // each call instead of keeping the state found at creation.
    admobOff.isEnable = true;
    EXPECT_EQ(manager.getAdsFromId(21), &admobOff);
}

// ---- Native ads ----

TEST_F(AdsHelperNativeTest, ShowGoesToTheAdmobAdapterUnderTheNtNameAndItsAnswerReachesTheCaller) {
    AdsHelper& manager = makeUsualManager();
    manager.listStepShowNative.clear();  // a request that finds the list empty builds it
    AdsNativeObject& slot = makeSlot();
    manager.showNative("main", &slot, true, false, collect(), 2);
    manager.showNative("nt_home", nullptr, false, false, nullptr, -1);
    // Two shows leave one entry: the first builds the list and the second reuses it.
    ASSERT_EQ(manager.listStepShowNative.size(), 1u);
    EXPECT_EQ(manager.listStepShowNative.front().get(), &admob);
    // "main" gains the prefix while "nt_home" keeps its name unchanged. The last field is true
    // only for the request that passed a callback, and the null slot is recorded as "ad=none".
    EXPECT_EQ(admob.requests(), (Requests{{"showNative", "nt_main", "ad=set isRefresh=true", true},
                                          {"showNative", "nt_home", "ad=none isRefresh=false", false}}));
    EXPECT_TRUE(world.log().contains("mysdk: ads native nt_main helper showNative"));
    EXPECT_TRUE(slot.gameObject().activeSelf());
    EXPECT_EQ(otherRequests(), 0u);

    // The pending show is found under the prefixed name, not the "main" the caller used. A frame
    // is run before the answer is read.
    ASSERT_TRUE(admob.answerShow("nt_main", AD_State::AD_LOAD_OK));
    world.step();
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
}

TEST_F(AdsHelperNativeTest, PreloadsNameTheSlotOrItsSpareAndCarryNoSlotOrCallback) {
    AdsHelper& manager = makeUsualManager();
    manager.loadNative("main", false);
    manager.loadNative4NextShow("main", false);
    manager.loadNative4NextShow("nt_main", false);
    // "main" becomes "nt_main" and then "nt_main_more". Starting from "nt_main" ends at the same
    // name, so the prefix is never doubled.
    EXPECT_EQ(admob.requests(), (Requests{{"loadNative", "nt_main", "ad=none", false},
                                          {"loadNative", "nt_main_more", "ad=none", false},
                                          {"loadNative", "nt_main_more", "ad=none", false}}));
    EXPECT_TRUE(world.log().contains("mysdk: ads native nt_main_more helper loadNative "));
    EXPECT_EQ(otherRequests(), 0u);
}

TEST_F(AdsHelperNativeTest, RemovedAdsShowOnlyWhereTheSlotStillShowsThem) {
    AdsHelper& manager = makeUsualManager();
    removeAds();
    AdsNativeObject& kept = makeSlot();
    AdsNativeObject& hidden = makeSlot();
    // The fourth argument of showNative, like the second of loadNative, lets a request through
    // although ads are removed. Of the five calls here, only the two passing true reach the
    // adapter.
    manager.showNative("nt_main", &kept, false, true, collect(), 2);
    manager.showNative("nt_main", &hidden, false, false, collect(), 2);
    manager.loadNative("nt_main", true);
    manager.loadNative("nt_other", false);
    manager.loadNative4NextShow("nt_other", false);
    world.stepFrames(3);
    EXPECT_EQ(admob.requests(), (Requests{{"showNative", "nt_main", "ad=set isRefresh=false", true},
                                          {"loadNative", "nt_main", "ad=none", false}}));
    EXPECT_TRUE(kept.gameObject().activeSelf());
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    // No answer arrives for either show: the kept one is still waiting, as the test never answers
    // it, and the hidden one is dropped without a callback.
    EXPECT_TRUE(states.empty());
}

TEST_F(AdsHelperNativeTest, RuleFlagZeroHidesTheSlotWhileNoRuleOrAnotherFlagShows) {
    AdsHelper& manager = makeUsualManager();
    // Rules are keyed by the prefixed name, so the case "main" below meets the rule of "nt_main".
    manager.parserConfigAdsPlacement(R"({"nt_main":{"flag":0},"nt_home":{"flag":-1}})");
    struct Case {
        const char* placement;
        int dfShow;
        bool shows;
    };
    // The default counts only where no rule exists: "nt_home" shows with default 0 because its
    // rule's flag is -1. The cases share one manager and a default of 0 or 1 creates a rule, so
    // each of those placements is used once.
    const std::vector<Case> cases = {
        {"main", 2, false},      // the rule's flag 0, whatever the default
        {"nt_main", -1, false},  //
        {"nt_home", 0, true},    // a rule with any other flag shows
        {"nt_free", -1, true},   // no rule: no restriction
        {"nt_new", 1, true},     // a new default rule of flag 1
        {"nt_off", 0, false},    // a new default rule of flag 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " dfShow " + std::to_string(c.dfShow));
        // Requests and log are cleared so each case is judged alone. The callbacks are not
        // cleared, which lets one check after the loop cover all six cases.
        admob.clearRequests();
        world.log().clear();
        AdsNativeObject& slot = makeSlot();
        manager.showNative(c.placement, &slot, false, false, collect(), c.dfShow);
        EXPECT_EQ(admob.requests("showNative").size(), c.shows ? 1u : 0u);
        EXPECT_EQ(slot.gameObject().activeSelf(), c.shows);
        EXPECT_EQ(world.log().contains("helper showNative cf not show"), !c.shows);
    }
    world.stepFrames(3);
    EXPECT_TRUE(states.empty());
    // Asking with -1 creates no rule, and neither did the earlier show of "nt_free" with the same
    // default.
    EXPECT_EQ(manager.getCfAdsPlacement("nt_free", -1), nullptr);
}

TEST_F(AdsHelperNativeTest, WithoutAnAdmobAdapterAShowFailsOnceAndNothingElseIsAsked) {
    struct Case {
        const char* what;
        bool registerAdmob;
    };
    for (const Case& c : {Case{"absent", false}, Case{"disabled", true}}) {
        SCOPED_TRACE(c.what);
        // The registry is filled only once, so the second pass needs a restarted world for its
        // manager to register anything. Each pass then makes its own adapters.
        world.restart();
        ScriptedAdapter& admobOff = adapter(0, false);
        ScriptedAdapter& iron3 = adapter(3);
        AdsHelper& manager = makeManager([&](AdsHelper& m) {
            if (c.registerAdmob) m.adsAdmobMy = &admobOff;
            m.adsIron = &iron3;
        });
        // The list belongs to the fixture and outlives the restart, so the first pass's failure
        // would otherwise be counted in the second.
        states.clear();
        AdsNativeObject& slot = makeSlot();
        manager.showNative("main", &slot, false, false, collect(), 2);
        manager.loadNative("main", false);
        manager.freeNative(&slot);
        world.stepFrames(3);
        // Only the show carries a callback, so the load and the free fail silently. Unlike a
        // placement rule, this failure leaves the slot active.
        EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        EXPECT_TRUE(slot.gameObject().activeSelf());
        EXPECT_TRUE(admobOff.requests().empty());
        EXPECT_TRUE(iron3.requests().empty());
        // A disabled adapter still enters the list, so being listed does not mean it can serve;
        // its enabled state must be checked at the request.
        EXPECT_EQ(manager.listStepShowNative.size(), c.registerAdmob ? 1u : 0u);
    }
}

TEST_F(AdsHelperNativeTest, FreeHandsTheSlotBackToTheAdmobAdapter) {
    AdsHelper& manager = makeUsualManager();
    AdsNativeObject& slot = makeSlot();
    manager.freeNative(&slot);
    manager.freeNative(nullptr);
    // The null slot never reaches the adapter, though both calls are logged, hence one request but
    // two log lines.
    EXPECT_EQ(admob.requests(), (Requests{{"freeNative", "", "ad=set", false}}));
    EXPECT_EQ(world.log().containing("mysdk: ads native helper freeNative").size(), 2u);
}

TEST_F(AdsHelperNativeTest, TheNativeListIsRebuiltFromTheRegistry) {
    AdsHelper& manager = makeUsualManager();
    // Plants an entry that does not belong, so a rebuild that appended without clearing would
    // leave two entries, with the wrong one in front.
    manager.listStepShowNative.emplace_back(&iron);
    manager.initListNative();
    ASSERT_EQ(manager.listStepShowNative.size(), 1u);
    EXPECT_EQ(manager.listStepShowNative.front().get(), &admob);
}

}  // namespace

TEST_F(AdsHelperNativeTest, SwitchedOffForTheRegionAShowFailsOnceAndNothingIsAsked) {
    AdsHelper& manager = makeUsualManager();
    AdsHelper::switchOffForRegion();
    // The switch hides the banners; only what the native requests ask counts.
    for (const engine::Weak<ScriptedAdapter>& made : made_)
        if (ScriptedAdapter* a = made.get()) a->clearRequests();
    AdsNativeObject& slot = makeSlot();
    // Passing true gets a request past the removed-ads state, but not past the region switch. The
    // show answers with a failure, while the load has no callback to answer.
    manager.showNative("main", &slot, false, true, collect(), 2);
    manager.loadNative("main", true);
    world.stepFrames(3);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_TRUE(admob.requests().empty());
    EXPECT_EQ(otherRequests(), 0u);
}
