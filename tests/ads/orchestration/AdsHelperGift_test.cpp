// The ad manager's rewarded-ad rules over scripted adapters at keys 0, 10, 3, 8 and 9: the refusals of
// showGift and their results, the walk over the rewarded lists with its round-robin position and the
// high-priority AdMob ad, the states passed to the caller with the miss watchdog, the daily allowance,
// the second interstitial started with or after a rewarded ad, the predictions, and the preload walk.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/Java.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
using testing_support::ScriptedAdapter;
using States = std::vector<AD_State>;
using Strings = std::vector<std::string>;

// The manager is called with the bare name "skill" and the adapters see "gift_skill", so the tests
// script the adapters under this prefixed form. A later test does the same with "other" and
// "gift_other".
constexpr const char* kPlacement = "gift_skill";
constexpr const char* kSecond = "full_2_skill";  // the second-line name of kPlacement

// One journal entry: the request's name and the key of the adapter that got it. The level, delay
// and callback are not kept; the placement and arguments are read from the adapter's own
// requests().
struct Asked {
    std::string operation;
    int32_t key;
};

// A scripted adapter that notes its rewarded and interstitial requests in a journal shared by the scene
// (so that the order across adapters shows), and that can hold its rewarded ad on a high-priority unit:
// getGiftLoaded answers 2 then.
class TestAdapter : public ScriptedAdapter {
public:
    // The journal is held by reference and belongs to the scene, so it has to exist before the
    // first adapter is made and stay until the last one is gone.
    TestAdapter(Options options, std::vector<Asked>& journal) : ScriptedAdapter(std::move(options)), journal_(journal) {}
    bool high = false;
    int getGiftLoaded(std::string placement) override {
        const int loaded = ScriptedAdapter::getGiftLoaded(std::move(placement));
        // The flag only raises a positive answer to 2. With nothing loaded the base answer stands,
        // so setting high alone does not make an ad appear.
        return loaded > 0 && high ? 2 : loaded;
    }
    bool showGift(std::string placement, float timeDelay, AdCallBack cb) override {
        // The entry is written before the base class answers, so an adapter that refuses the show
        // is still in the journal. The walk tests rely on this when they expect {3, 9} after a
        // refusal by key 3.
        journal_.push_back({"showGift", adsType});
        return ScriptedAdapter::showGift(std::move(placement), timeDelay, std::move(cb));
    }
    void loadGift(std::string placement, AdCallBack cb) override {
        journal_.push_back({"loadGift", adsType});
        ScriptedAdapter::loadGift(std::move(placement), std::move(cb));
    }

private:
    std::vector<Asked>& journal_;
};

// One scene: the queue, the five adapters, the manager after its first frame (networks initialised),
// the rewarded lists "cir:0,3,9#re:8,10", no second line, and the device clock following the world's.
struct GiftScene {
    GiftScene() {
        // The lambda reads the world's clock at each call, so a later setUtcMillis or advance
        // moves the manager's time too. It captures this, so the scene must stay where it was
        // built.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object stays inactive while the manager is added and its five adapter fields are
        // filled. It is switched on only afterwards, so the first frame, run by the step below,
        // finds the adapters in place.
        object.setActive(false);
        manager = &object.addComponent<AdsHelper>();
        manager->adsAdmobMy = &admob;
        manager->adsAdmobMyLower = &admobLower;
        manager->adsIron = &iron;
        manager->adsMyTarget = &myTarget;
        manager->adsMyYandex = &yandex;
        object.setActive(true);
        world.step();
        m().currConfig->giftStepShowCircle = {0, 3, 9};
        m().currConfig->giftStepShowRe = {8, 10};
        // The manager walks lists built from the configuration, so the new step lists count only
        // once this has run. It has to follow the two assignments above.
        m().initListGift();
        // Type 0 keeps the second interstitial out of the scenes. Tests that want one call
        // readySecondLine, which sets another type and its lists.
        m().currConfig->full2TypeShow = 0;
        // The first frame may already have left requests, events and log lines behind. They are
        // dropped here and below, so the counts and exact lists in the tests cover only what the
        // test itself causes.
        clearRequests();
        FIRhelper::listWaitLog().clear();
        world.log().clear();
    }

    AdsHelper& m() { return *manager; }
    std::vector<TestAdapter*> all() { return {&admob, &admobLower, &iron, &myTarget, &yandex}; }
    TestAdapter& byKey(int32_t key) {
        // An unknown key throws instead of returning a null adapter, so a mistyped key in a case
        // table ends the test with its number in the message.
        for (TestAdapter* a : all())
            if (a->adsType == key) return *a;
        throw std::logic_error("no adapter " + std::to_string(key));
    }

    // The adapter holds a rewarded ad for kPlacement (and answers a show of it with `shows`).
    void loaded(ScriptedAdapter& a, bool shows = true) {
        // Two separate settings: the flag makes the placement count as loaded, and the show result
        // decides what a show request answers. With shows false the adapter is asked and refuses,
        // which is how the tests make the walk move on.
        a.getPlGift(kPlacement)->isloaded = true;
        a.setShowResult(kPlacement, shows);
    }

    AdCallBack collect() {
        // Each call returns a new callback, but they all append to the same states list. A test
        // that follows two requests separately has to give one of them its own list.
        return [this](AD_State s) { states.push_back(s); };
    }
    // The default level 99 is above every second-line start level used here (1 or 5), so the
    // rewarded request's own level never holds the second ad back. Only the level and the
    // permission for a second ad vary between tests.
    int show(int lv = 99, bool isAllowShow2 = true) { return m().showGift("skill", lv, collect(), false, isAllowShow2, true); }

    // The keys of the adapters asked for a rewarded show or load ("showGift", "loadGift"), in the order asked.
    std::vector<int32_t> asked(const std::string& operation) const {
        // Only showGift and loadGift are journalled, so asking for another operation gives an
        // empty list. Interstitial requests such as showFull and loadFull are read from the
        // adapter's requests() instead.
        std::vector<int32_t> out;
        for (const Asked& a : journal)
            if (a.operation == operation) out.push_back(a.key);
        return out;
    }
    void clearRequests() {
        // Both records are emptied together. If only one were, asked() and requestCount() would
        // disagree about what happened since the last reset.
        journal.clear();
        for (ScriptedAdapter* a : all()) a->clearRequests();
    }
    size_t requestCount() {
        // Sums the adapters' own records rather than the journal, so a zero also rules out
        // recorded requests other than the rewarded ones.
        size_t n = 0;
        for (ScriptedAdapter* a : all()) n += a->requests().size();
        return n;
    }
    static Strings events() {
        Strings out;
        for (const auto& queued : FIRhelper::listWaitLog()) out.push_back(queued.nameevent);
        return out;
    }
    static bool hasEvent(const std::string& name) {
        // The list is copied into a local first because events() builds a new vector at each call,
        // and begin and end must come from the same one.
        const Strings all = events();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
    int64_t now() { return world.clock().utcMillis(); }

    std::vector<Asked> journal;  // outlives the engine and the adapters on it
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    // The adapter members below call this from their initialisers, which run in declaration order
    // before the constructor body. The journal and the world are declared above them for that
    // reason, and moving them down would hand out a journal that is not yet constructed.
    TestAdapter& make(int32_t key) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        return engine::GameObject::create(options.name).addComponent<TestAdapter>(options, journal);
    }
    TestAdapter& admob = make(0);
    TestAdapter& admobLower = make(10);
    TestAdapter& iron = make(3);
    TestAdapter& myTarget = make(8);
    TestAdapter& yandex = make(9);
    AdsHelper* manager = nullptr;
    States states;
};

// ---- Refusals ----

TEST(AdsHelperGift, RewardedAdsRemovedGrantTheRewardAtOnceWithoutAnAdAndTheFirstBitAloneDoesNot) {
    struct Case {
        int32_t bits;
        bool granted;
    };
    // Bits 2 and 4 each grant the reward. 3 is 1 + 2 and grants through the 2, 12 is 8 + 4 and
    // grants through the 4, while 1 or 8 alone still leads to a real ad.
    for (const Case c : {Case{2, true}, Case{4, true}, Case{3, true}, Case{12, true}, Case{1, false}, Case{8, false}}) {
        SCOPED_TRACE("bits " + std::to_string(c.bits));
        GiftScene s;
        s.loaded(s.admob);
        PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", c.bits);
        // Both outcomes answer 0, so the return value cannot tell a granted reward from a started
        // ad. The branches below separate them by the states and the requests.
        EXPECT_EQ(s.show(), 0);
        if (c.granted) {
            // No frame is run between the request and this check, so the reward has to reach the
            // caller inside showGift itself. The allowance and the showing guard stay as they
            // were, since no ad was started.
            EXPECT_EQ(s.states, (States{AD_State::AD_REWARD_OK}));
            EXPECT_EQ(s.requestCount(), 0u);
            EXPECT_EQ(s.events(), Strings{});
            EXPECT_EQ(s.m().countGiftShowOfDay, 200);
            EXPECT_EQ(s.m().count4AdShowing, 0);
        } else {
            EXPECT_EQ(s.states, States{});
            EXPECT_EQ(s.asked("showGift"), (std::vector<int32_t>{0}));
        }
    }
}

// The removal of rewarded ads is judged before the off switches. With bit 2 or 4 set the caller
// gets the reward and a 0 even when masked off or switched off for the region; with bit 1 or no
// bit the answer is -4.
TEST(AdsHelperGift, SwitchedOffAnswersMinusFourEvenWithAnAdLoadedButARewardWithoutAdsIsStillGranted) {
    struct Case {
        const char* name;
        bool region;
        int32_t bits;
        int expected;
        States states;
    };
    const Case cases[] = {
        {"masked off", false, 0, -4, {AD_State::AD_SHOW_FAIL}},
        {"masked off, rewarded removed", false, 2, 0, {AD_State::AD_REWARD_OK}},
        {"region off", true, 0, -4, {AD_State::AD_SHOW_FAIL}},
        {"region off, ads removed without rewarded", true, 1, -4, {AD_State::AD_SHOW_FAIL}},
        {"region off, rewarded removed", true, 4, 0, {AD_State::AD_REWARD_OK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        s.loaded(s.admob);
        s.loaded(s.iron);
        PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", c.bits);
        // 15 & ~4 is 11: only the bit worth 4 is cleared, so the refusal comes from that bit while
        // the others stay on.
        if (c.region) AdsHelper::switchOffForRegion();
        else s.m().currConfig->maskAdsStatus = 15 & ~4;
        EXPECT_EQ(s.show(), c.expected);
        // The frame gives a queued second answer the chance to arrive, so the comparison below
        // also shows that the caller is told exactly once.
        s.world.step();
        EXPECT_EQ(s.states, c.states);
        EXPECT_EQ(s.asked("showGift"), std::vector<int32_t>{});
        EXPECT_EQ(s.asked("loadGift"), std::vector<int32_t>{});
        EXPECT_FALSE(s.hasEvent("show_ads_reward_call"));
        EXPECT_EQ(s.m().countGiftShowOfDay, 200);
    }
}

TEST(AdsHelperGift, TheShowingGuardRefusesBefore30000MsAndReleasesOnceAt30000) {
    GiftScene s;
    s.loaded(s.iron);
    ASSERT_EQ(s.show(), 0);
    // The guard's age is measured from this stamp, which is set at the show request; the adapter
    // has not answered anything yet. The limits below are therefore counted from the request.
    const int64_t shownAt = s.m().tShowAdsCheckContinue;
    ASSERT_EQ(shownAt, s.now());
    ASSERT_EQ(s.m().count4AdShowing, 1);
    s.states.clear();

    // One millisecond short of the limit. The request is refused with -3 although key 9 has an ad,
    // the counter stays at 1, and no adapter is asked.
    s.world.clock().setUtcMillis(shownAt + 29'999);
    s.loaded(s.yandex);
    EXPECT_EQ(s.show(), -3);
    EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
    EXPECT_EQ(s.m().count4AdShowing, 1);
    EXPECT_EQ(s.asked("showGift"), (std::vector<int32_t>{3}));
    EXPECT_TRUE(s.world.log().contains("mysdk: ads gift gift_skill helper showGift is ads showing"));

    s.states.clear();
    // The limit is inclusive: at exactly 30,000 ms the guard is dropped and the same call goes on
    // to show. The first ad, at index 1, moved the position to 2, so the walk now starts at key 9.
    s.world.clock().setUtcMillis(shownAt + 30'000);
    EXPECT_EQ(s.show(), 0);
    EXPECT_EQ(s.world.log().containing("isAdsShowing and overtime -> reset isAdsShowing=false").size(), 1u);
    EXPECT_EQ(s.asked("showGift"), (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(s.m().count4AdShowing, 1);  // released, then raised by the new ad
    EXPECT_EQ(s.states, States{});
}

TEST(AdsHelperGift, AllowanceUsedUpAndAnIntervalNotOverAnswerMinusOneAndOnlyTheIntervalPreloads) {
    {
        SCOPED_TRACE("allowance");
        GiftScene s;
        s.loaded(s.admob);
        s.m().countGiftShowOfDay = 0;
        EXPECT_EQ(s.show(), -1);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
        // With the allowance at 0 nothing is asked, not even a preload, since an ad loaded now
        // could not be shown. In the interval case below the refusal does start one.
        EXPECT_EQ(s.requestCount(), 0u);
        EXPECT_TRUE(s.world.log().contains("ads gift gift_skill helper showGift checkShowGift=-1"));
    }
    {
        SCOPED_TRACE("interval from the close");
        GiftScene s;
        s.m().currConfig->giftDeltatime = 5000;
        s.loaded(s.admob);
        ASSERT_EQ(s.show(), 0);
        // The second that passes between show and close makes the two stamps differ, so the check
        // on closedAt proves that the close renewed tGiftShow.
        s.world.advance(1.0);
        s.admob.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        const int64_t closedAt = s.m().tGiftShow;
        ASSERT_EQ(closedAt, s.now());
        s.states.clear();
        s.clearRequests();

        // 4000 ms is less than the interval of 5000, so the show is refused. showGift answers -1
        // here just as for a used-up allowance, whereas checkShowGift keeps the two apart with 2
        // and -1.
        s.world.clock().setUtcMillis(closedAt + 4000);
        s.loaded(s.iron);
        EXPECT_EQ(s.show(), -1);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
        EXPECT_EQ(s.asked("showGift"), std::vector<int32_t>{});
        // The preload starts at the round-robin position (1, after the AdMob ad).
        EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{3}));
        EXPECT_EQ(s.iron.requests("loadGift").at(0).placement, kPlacement);

        s.states.clear();
        // At exactly 5000 ms the interval counts as over. The refusal left the position at 1, so
        // key 3 is the first one asked.
        s.world.clock().setUtcMillis(closedAt + 5000);
        EXPECT_EQ(s.show(), 0);
        EXPECT_EQ(s.asked("showGift"), (std::vector<int32_t>{3}));
    }
}

// ---- The walk ----

TEST(AdsHelperGift, TheWalkRotatesTheCircleFromThePositionThenTriesTheRepeatListAndMovesThePosition) {
    struct Case {
        const char* name;
        int32_t start;
        std::vector<int32_t> loaded;
        std::vector<int32_t> refusing;  // loaded, but the adapter answers the show with false
        std::vector<int32_t> asked;     // showGift requests, in order
        int32_t after;
    };
    // With the circle {0, 3, 9}, the new position is the index of the adapter that showed plus
    // one, modulo 3. From 0 with key 3 refusing, key 9 shows at index 2 and the position becomes
    // 0; from 1 with only key 0 loaded, the walk goes 3, 9, 0 and ends at 1 again. An ad from the
    // repeat list leaves the position alone.
    const Case cases[] = {
        {"first of the circle", 0, {0, 3}, {}, {0}, 1},
        {"from position 1", 1, {0, 3}, {}, {3}, 2},
        {"last of the circle wraps", 2, {0, 9}, {}, {9}, 0},
        {"rotated past the end", 1, {0}, {}, {0}, 1},
        {"an adapter answering false moves on", 0, {3, 9}, {3}, {3, 9}, 0},
        {"the repeat list after the circle", 1, {8, 10}, {}, {8}, 1},
        {"the repeat list in order", 0, {8, 10}, {8}, {8, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        s.m().idxGiftShowCircle = c.start;
        for (int32_t key : c.loaded)
            s.loaded(s.byKey(key), std::find(c.refusing.begin(), c.refusing.end(), key) == c.refusing.end());
        EXPECT_EQ(s.show(), 0);
        EXPECT_EQ(s.asked("showGift"), c.asked);
        EXPECT_EQ(s.m().idxGiftShowCircle, c.after);
        const std::string key = std::to_string(c.asked.back());
        // The whole event list is compared in order, so an adapter that was asked and refused must
        // leave no event of its own. When key 3 refuses and key 9 shows, only show_ads_reward_9 is
        // queued.
        EXPECT_EQ(s.events(), (Strings{"show_ads_reward_call", "show_ads_reward", "show_ads_reward_" + key,
                                       "show_ads_total", "show_ads_total_001"}));
    }
}

TEST(AdsHelperGift, NothingLoadedAnswersMinusTwoAndShowFailPreloadsAndCountsTheOfflineCaseOnly) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        GiftScene s;
        // A loaded ad that refuses makes the walk ask key 3 and then run out, which is a stronger
        // case than having no ad at all. It must end in the same -2, with allowance, guard and
        // point count unchanged.
        s.loaded(s.iron, false);  // loaded, but it cannot show
        if (!online) engine::Network::setReachability(engine::NetworkReachability::NotReachable);
        EXPECT_EQ(s.show(), -2);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
        EXPECT_EQ(s.asked("showGift"), (std::vector<int32_t>{3}));
        // The preload starts at position 0 and stops after one request, because key 0 has not
        // answered yet. The next adapter is asked only once an answer arrives.
        EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0}));
        EXPECT_EQ(s.hasEvent("show_ads_reward_fail_not_con"), !online);
        EXPECT_FALSE(s.hasEvent("show_ads_reward"));
        EXPECT_EQ(s.m().countGiftShowOfDay, 200);
        EXPECT_EQ(s.m().count4AdShowing, 0);
        // This count rises only when an ad really shows; another test expects 1 after the first
        // show and 2 after the second.
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("count_gift_4_point", 0), 0);
        // Nothing is left to answer the caller later.
        s.world.advance(4.0);
        // Four seconds is past the three-second watchdog, so a watchdog left running by the failed
        // show would add a second state here.
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
    }
}

TEST(AdsHelperGift, TheHighPriorityAdMobAdShowsFirstOffThePositionWhichDoesNotMove) {
    struct Case {
        const char* name;
        int32_t logicIron;
        bool high;
        bool admobShows;
        std::vector<int32_t> asked;
        int32_t after;
        bool highEvent;
    };
    const Case cases[] = {
        {"switch on, high unit", 1, true, true, {0}, 1, true},
        {"switch off", 0, true, true, {3}, 2, false},
        {"switch on, ordinary unit", 1, false, true, {3}, 2, false},
        {"switch on, the high ad cannot show", 1, true, false, {0, 3}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        s.m().statusLogicIron = c.logicIron;
        // From position 1 the ordinary walk would ask key 3 first. A request to key 0 ahead of it
        // can therefore only come from the high-priority rule.
        s.m().idxGiftShowCircle = 1;
        s.admob.giftAdNetwork = "admob";
        s.iron.giftAdNetwork = "ironsource";
        s.admob.high = c.high;
        s.loaded(s.admob, c.admobShows);
        s.loaded(s.iron);
        // The prediction looks at what is loaded, not at whether the show will succeed. In the
        // last case it names "admob", yet key 0 refuses and the ad comes from key 3.
        EXPECT_EQ(s.m().giftWillShow(kPlacement), c.logicIron >= 1 && c.high ? "admob" : "ironsource");
        EXPECT_EQ(s.show(), 0);
        EXPECT_EQ(s.asked("showGift"), c.asked);
        // A high ad that shows leaves the position at 1. When it refuses, the ordinary walk
        // follows from 1, key 3 shows, and the position moves to 2.
        EXPECT_EQ(s.m().idxGiftShowCircle, c.after);
        EXPECT_EQ(s.hasEvent("show_ads_reward_0_high"), c.highEvent);
        // The high event is queued in addition to the ordinary per-key event, not instead of it.
        // When key 0 refuses, neither of them appears.
        EXPECT_EQ(s.hasEvent("show_ads_reward_0"), c.highEvent);
        EXPECT_EQ(s.m().nameShowFullGift, c.highEvent ? "admob" : "ironsource");
        // Its states reach the caller as the walk's do.
        ScriptedAdapter& shower = s.byKey(c.asked.back());
        shower.answerShow(kPlacement, AD_State::AD_SHOW);
        shower.answerShow(kPlacement, AD_State::AD_REWARD_OK);
        shower.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
    }
}

// ---- States, watchdog, counts ----

TEST(AdsHelperGift, TheAdsStatesReachTheCallerAndTheIntervalIsStampedAtShowAndClose) {
    for (const AD_State reward : {AD_State::AD_REWARD_OK, AD_State::AD_REWARD_FAIL}) {
        SCOPED_TRACE(mygame::sdk::toString(reward));
        GiftScene s;
        engine::GameObject& backdrop = engine::GameObject::create("bgFullGift");
        engine::GameObject::create("bgChild", &backdrop);
        s.m().bgFullGift = &backdrop;
        s.loaded(s.iron);
        s.m().idxGiftShowCircle = 1;
        ASSERT_EQ(s.show(), 0);
        EXPECT_EQ(s.m().tGiftShow, s.now());
        EXPECT_EQ(s.m().countGiftShowOfDay, 199);
        // The reduced allowance is written to the preferences at the show, not at the close, so it
        // is already stored if the session ends while the ad is open.
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("mem_ads_count_showGift", -1), 199);
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("count_gift_4_point", 0), 1);
        EXPECT_EQ(s.m().count4AdShowing, 1);
        EXPECT_EQ(s.states, States{});

        // The backdrop is switched on by the test so that its hiding can be seen. It has to be off
        // once the adapter's AD_SHOW has been handled.
        backdrop.setActive(true);
        s.iron.answerShow(kPlacement, AD_State::AD_SHOW);
        s.world.step();
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW}));
        EXPECT_FALSE(backdrop.activeSelf());

        // Time moves on before the close, so tGiftShow can equal the current time below only if
        // the close stamped it again after the show did.
        s.world.advance(1.0);
        s.iron.answerShow(kPlacement, reward);
        s.iron.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, reward, AD_State::AD_CLOSE}));
        EXPECT_EQ(s.m().tGiftShow, s.now());
        EXPECT_EQ(s.m().count4AdShowing, 0);
    }
}

TEST(AdsHelperGift, TheWatchdogReportsAMissOnceThreeSecondsAfterTheShowUnlessTheAdEnded) {
    {
        SCOPED_TRACE("still on screen");
        GiftScene s;
        s.loaded(s.iron);
        ASSERT_EQ(s.show(), 0);
        s.iron.answerShow(kPlacement, AD_State::AD_SHOW);
        // 2.9 s is just inside the three seconds and 3.1 s, after the next advance, just past
        // them, which brackets the watchdog without depending on a single frame.
        s.world.advance(2.9);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW}));
        s.world.advance(0.2);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB}));
        // Ten more seconds bring no second miss, and the late close still reaches the caller. A
        // miss is therefore a notice rather than an end, and callers must be ready for states
        // after it.
        s.world.advance(10.0);
        s.iron.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}));
    }
    {
        SCOPED_TRACE("closed in time");
        GiftScene s;
        s.loaded(s.iron);
        ASSERT_EQ(s.show(), 0);
        // AD_SHOW_FAIL ends the ad as well, so the watchdog has nothing left to report and the
        // caller gets this one state only.
        s.iron.answerShow(kPlacement, AD_State::AD_SHOW_FAIL);
        s.world.advance(4.0);
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW_FAIL}));
    }
}

TEST(AdsHelperGift, TheDailyAllowanceCountsDownAndANewDayRestoresIt) {
    GiftScene s;
    s.m().countGiftShowOfDay = 2;
    // With no interval the shows can follow each other directly, so a refusal in this test can
    // only come from the allowance.
    s.m().currConfig->giftDeltatime = 0;
    for (int i = 0; i < 2; ++i) {
        s.loaded(s.iron);
        s.m().idxGiftShowCircle = 1;
        ASSERT_EQ(s.show(), 0) << i;
        s.iron.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
    }
    EXPECT_EQ(s.m().countGiftShowOfDay, 0);
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("count_gift_4_point", 0), 2);
    s.loaded(s.iron);
    EXPECT_EQ(s.show(), -1);
    EXPECT_EQ(s.m().checkShowGift(), -1);

    // The next session: the same day keeps what is left; a new day gives the day's total again.
    PlayerPrefsBase::Instance().setInt("mem_day_4new", 1);  // the last new day was today, 2026-01-01
    PlayerPrefsBase::Instance().setInt("mem_month_4new", 1);
    PlayerPrefsBase::Instance().setInt("mem_year_4new", 2026);
    // The manager takes the new-day flag from this component. It is created after the date
    // preferences are stored, so that it finds today's date as the last new day.
    mygame::sdk::SDKManager& session =
        engine::GameObject::create("SDKManager").addComponent<mygame::sdk::SDKManager>();
    s.m().checkTotalShowGiftFull();
    // On the same day the recount keeps the used-up 0 rather than filling it up again. Otherwise
    // starting a new session would hand out another day's total.
    EXPECT_EQ(s.m().countGiftShowOfDay, 0);
    session.flagNewDay = true;
    s.m().checkTotalShowGiftFull();
    EXPECT_EQ(s.m().countGiftShowOfDay, 200);
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("mem_ads_count_showGift", -1), 200);
    // The ad loaded for the refused request above is still there. From position 2 the walk goes 9,
    // 0, 3 and reaches it at the end.
    EXPECT_EQ(s.show(), 0);
}

// ---- The second line ----

// The second line ready to show a low-line interstitial (key 10) at once.
void readySecondLine(GiftScene& s, int32_t type) {
    mygame::sdk::ObjectAdsCf& cf = *s.m().currConfig;
    cf.full2TypeShow = type;
    // The zeros take away the time conditions of the second line, and start level 1 lets the usual
    // request level through. Tests that need a stricter level raise full2LevelStart after this
    // call.
    cf.full2Sessiontime = 0;
    cf.full2Starttime = 0;
    cf.full2Deltatime = 0;
    cf.full2LevelStart = 1;
    // Key 10 is the only adapter on the second line, so its showFull and loadFull requests tell
    // everything the second line did.
    cf.full2StepShowCircle = {10};
    cf.full2StepShowRe = {};
    s.m().initListFull2();
    s.admobLower.setShowResult(kSecond, true);
    s.loaded(s.iron);
    // Position 1 makes key 3 the first rewarded adapter asked, for shows and for preloads, which
    // keeps it apart from key 10 on the second line.
    s.m().idxGiftShowCircle = 1;
}

TEST(AdsHelperGift, ASecondAdWithTheRewardedAdReportsShow2AndOnlyTheLastClose) {
    for (const bool secondLast : {true, false}) {
        SCOPED_TRACE(secondLast ? "the second ad closes last" : "the rewarded ad closes last");
        GiftScene s;
        readySecondLine(s, 3);
        ASSERT_EQ(s.show(), 0);
        // The second ad is asked for inside the same showGift call, before the rewarded adapter
        // has reported anything.
        ASSERT_EQ(s.admobLower.requests("showFull").size(), 1u);
        EXPECT_EQ(s.admobLower.requests("showFull")[0].placement, kSecond);
        EXPECT_TRUE(s.hasEvent("show_ads_full2_10"));
        EXPECT_EQ(s.m().countFullShowOfDay, 200);  // second-line ads leave the interstitial allowance

        // Both ads report a plain AD_SHOW and the manager tells them apart for the caller: the
        // second one's arrives as AD_SHOW2. The reward is passed on although both ads are still
        // open.
        s.iron.answerShow(kPlacement, AD_State::AD_SHOW);
        s.admobLower.answerShow(kSecond, AD_State::AD_SHOW);
        s.iron.answerShow(kPlacement, AD_State::AD_REWARD_OK);
        s.world.step();
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW2, AD_State::AD_REWARD_OK}));

        // Both closing orders are played. The first close is kept from the caller and the guard
        // stays at 1, because one ad is still on screen; the last close names its own ad,
        // AD_CLOSE2 for the second and AD_CLOSE for the rewarded one.
        ScriptedAdapter& first = secondLast ? s.iron : s.admobLower;
        ScriptedAdapter& last = secondLast ? s.admobLower : s.iron;
        first.answerShow(secondLast ? kPlacement : kSecond, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states.size(), 3u) << "the first close is withheld";
        EXPECT_EQ(s.m().count4AdShowing, 1);
        last.answerShow(secondLast ? kSecond : kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states.back(), secondLast ? AD_State::AD_CLOSE2 : AD_State::AD_CLOSE);
        EXPECT_EQ(s.states.size(), 4u);
        EXPECT_EQ(s.m().count4AdShowing, 0);
    }
}

TEST(AdsHelperGift, TheSecondAdStartsWithTheRewardedAdOnlyForTypesTwoAndThreeWithItsBitAndWhenAllowed) {
    struct Case {
        int32_t type, flag;
        bool allow, second;
    };
    // Three conditions must hold together: type 2 or 3, the bit worth 2 in the flag, and the
    // caller's permission. Flag 2 alone is enough, 5 is 4 + 1 and lacks it, and 7 has it but does
    // not help the other types.
    const Case cases[] = {
        {2, 7, true, true},  {3, 2, true, true},  {3, 5, true, false}, {3, 7, false, false},
        {1, 7, true, false}, {4, 7, true, false}, {5, 7, true, false}, {6, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " flag " + std::to_string(c.flag) +
                     (c.allow ? "" : " not allowed"));
        GiftScene s;
        readySecondLine(s, c.type);
        s.m().currConfig->fullFlagFor2vscl = c.flag;
        std::vector<int> raised;
        auto subscription = AdsHelper::CBShowFullGift().subscribe([&](int kind) { raised.push_back(kind); });
        ASSERT_EQ(s.show(99, c.allow), 0);
        EXPECT_EQ(s.admobLower.requests("showFull").size(), c.second ? 1u : 0u);
        // Kind 2 is raised for the rewarded ad in every case. Kind 1 is raised only when a second
        // ad starts, and it comes before the 2.
        EXPECT_EQ(raised, c.second ? (std::vector<int>{1, 2}) : (std::vector<int>{2}));
        EXPECT_EQ(s.m().count4AdShowing, 1) << "a second line that shows nothing leaves the guard up";
    }
}

TEST(AdsHelperGift, AfterTheRewardedCloseTheSecondAdIsJudgedByTheLastInterstitialLevel) {
    struct Case {
        int32_t type;
        int32_t levelCurr4Full;
        bool asked;   // the second line was asked to show
        bool second;  // and showed
    };
    // Only types 5 and 6 try a second ad after the close, and the start level set below is 5: a
    // last interstitial level of 7 passes and 3 does not. The final case passes but has nothing to
    // show, so the ordinary close must still reach the caller.
    const Case cases[] = {{5, 7, true, true},   {6, 7, true, true},   {5, 3, false, false}, {6, 3, false, false},
                          {2, 7, false, false}, {4, 7, false, false}, {5, 7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.levelCurr4Full) +
                     (c.asked && !c.second ? " nothing to show" : ""));
        GiftScene s;
        readySecondLine(s, c.type);
        // Type 2 shows its second ad with the rewarded one; only the close path is looked at here.
        if (c.type == 2 || (c.asked && !c.second)) s.admobLower.setShowResult(kSecond, false);
        s.m().currConfig->full2LevelStart = 5;
        s.m().levelCurr4Full = c.levelCurr4Full;
        ASSERT_EQ(s.show(99), 0);  // the rewarded request's own level passes
        // Type 2 has already asked key 10 together with the rewarded show. That request is dropped
        // here, so the count below covers the close alone.
        s.admobLower.clearRequests();
        s.iron.answerShow(kPlacement, AD_State::AD_SHOW);
        s.iron.answerShow(kPlacement, AD_State::AD_REWARD_OK);
        s.iron.answerShow(kPlacement, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.admobLower.requests("showFull").size(), c.asked ? 1u : 0u);
        if (!c.second) {
            EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
            EXPECT_EQ(s.m().count4AdShowing, 0);
            continue;
        }
        // The second ad is started by the close itself, so the caller is not told of the close yet
        // and the guard stays up. When the second ad closes, the caller gets AD_CLOSE2 as the only
        // close.
        EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK})) << "the close waits";
        EXPECT_EQ(s.m().count4AdShowing, 1);
        s.admobLower.answerShow(kSecond, AD_State::AD_SHOW);
        s.admobLower.answerShow(kSecond, AD_State::AD_CLOSE);
        s.world.step();
        EXPECT_EQ(s.states,
                  (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_SHOW2, AD_State::AD_CLOSE2}));
        EXPECT_EQ(s.m().count4AdShowing, 0);
        EXPECT_EQ(s.m().tGiftShow, s.now());
    }
}

// The delay depends on the prediction of the second ad: when its network name equals that of the
// rewarded ad, 0.1 is passed to the adapter, otherwise 0. In the AdMob case the delay is given
// even though the low line is then passed over.
TEST(AdsHelperGift, TheRewardedShowWaitsBrieflyWhenTheSecondAdWouldComeFromTheSameFamily) {
    struct Case {
        const char* name;
        int32_t giftKey;
        const char* giftNet;
        const char* delay;
        bool second;  // the low line follows (it is passed over right behind an AdMob ad)
    };
    const Case cases[] = {
        {"AdMob then AdMob", 0, "admob", "timeDelay=0.1", false},
        {"another network then AdMob", 3, "ironsource", "timeDelay=0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        readySecondLine(s, 3);
        // readySecondLine has already loaded key 3, so the AdMob case needs position 0 for key 0
        // to be asked first.
        s.m().idxGiftShowCircle = c.giftKey == 0 ? 0 : 1;
        TestAdapter& gift = s.byKey(c.giftKey);
        gift.giftAdNetwork = c.giftNet;
        s.loaded(gift);
        s.admobLower.getPlFull(kSecond, true)->isloaded = true;  // the second line would show "admob"
        ASSERT_EQ(s.m().full2WillShow(kPlacement, 99), "admob");
        ASSERT_EQ(s.show(), 0);
        ASSERT_EQ(gift.requests("showGift").size(), 1u);
        EXPECT_EQ(gift.requests("showGift")[0].args, c.delay);
        EXPECT_EQ(s.admobLower.requests("showFull").size(), c.second ? 1u : 0u);
    }
}

TEST(AdsHelperGift, ARequestLetThroughByTheReleaseKeepsItsOwnCallback) {
    GiftScene s;
    States older;
    s.loaded(s.iron);
    s.m().idxGiftShowCircle = 1;
    ASSERT_EQ(s.m().showGift("skill", 99, [&](AD_State st) { older.push_back(st); }, false, true, true), 0);
    s.iron.answerShow(kPlacement, AD_State::AD_SHOW);
    s.world.step();
    // The first ad has not closed, but its guard is now old enough to be released. Two rewarded
    // ads are then open at once, each with its own caller.
    s.world.clock().setUtcMillis(s.m().tShowAdsCheckContinue + 30'000);
    s.loaded(s.yandex);
    ASSERT_EQ(s.show(), 0);
    ASSERT_EQ(s.asked("showGift"), (std::vector<int32_t>{3, 9}));

    // Each request has to keep its own callback. If the newer one replaced a shared callback, the
    // older ad's reward and close would go to the wrong caller and the older caller would never
    // learn the result.
    s.iron.answerShow(kPlacement, AD_State::AD_REWARD_OK);
    s.iron.answerShow(kPlacement, AD_State::AD_CLOSE);
    s.yandex.answerShow(kPlacement, AD_State::AD_SHOW);
    s.world.step();
    EXPECT_EQ(older, (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
    EXPECT_EQ(s.states, (States{AD_State::AD_SHOW}));
    s.yandex.answerShow(kPlacement, AD_State::AD_REWARD_OK);
    s.yandex.answerShow(kPlacement, AD_State::AD_CLOSE);
    s.world.step();
    EXPECT_EQ(s.states, (States{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
    EXPECT_EQ(older.size(), 3u);
}

// ---- Predictions and the gate ----

TEST(AdsHelperGift, GiftWillShowIsGift4ShowAndCheckShowGiftAnswerWithoutShowing) {
    GiftScene s;
    // Each adapter gets a network name made from its key, so a predicted name shows which adapter
    // was chosen.
    for (ScriptedAdapter* a : s.all()) a->giftAdNetwork = "net" + std::to_string(a->adsType);
    AdsHelper& m = s.m();
    EXPECT_EQ(m.giftWillShow(kPlacement), "");
    EXPECT_FALSE(m.isGift4Show("skill", true));

    s.loaded(s.myTarget);  // repeat list only
    EXPECT_EQ(m.giftWillShow(kPlacement), "net8");
    // The second argument decides whether the repeat list counts. Key 8 is only on that list, so
    // its ad is seen with true and not with false.
    EXPECT_FALSE(m.isGift4Show("skill", false));
    EXPECT_TRUE(m.isGift4Show("skill", true));

    s.loaded(s.admob);
    s.loaded(s.yandex);
    EXPECT_EQ(m.giftWillShow(kPlacement), "net0");
    m.idxGiftShowCircle = 1;
    // From position 1 key 3 has nothing loaded, so key 9 is named before the circle wraps round to
    // key 0. Asking does not move the position, unlike a real show.
    EXPECT_EQ(m.giftWillShow(kPlacement), "net9");
    EXPECT_TRUE(m.isGift4Show("skill", false));
    EXPECT_EQ(m.idxGiftShowCircle, 1);

    // 3 lacks the bit worth 4, so the answer is false although three adapters hold an ad.
    m.currConfig->maskAdsStatus = 3;
    EXPECT_FALSE(m.isGift4Show("skill", true));
    m.currConfig->maskAdsStatus = 15;
    EXPECT_EQ(s.requestCount(), 0u);

    m.currConfig->giftDeltatime = 5000;
    // checkShowGift answers 1 when a show is allowed, 2 while the interval runs and -1 when the
    // allowance is used up. The bound is inclusive: 4999 ms after the last stamp still gives 2,
    // 5000 ms gives 1.
    m.tGiftShow = s.now() - 4999;
    EXPECT_EQ(m.checkShowGift(), 2);
    m.tGiftShow = s.now() - 5000;
    EXPECT_EQ(m.checkShowGift(), 1);
    m.countGiftShowOfDay = 0;
    EXPECT_EQ(m.checkShowGift(), -1);
}

// ---- Preload ----

TEST(AdsHelperGift, PreloadRefusalsAnswerLoadFailOnceAndRemovedAdsDoNotStopIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single condition after the scene has been fully set up, so the refusal can be put down
        // to that condition.
        void (*set)(GiftScene&);
        bool walks;
    };
    const Case cases[] = {
        {"not initialised", [](GiftScene& s) { s.m().isinitCall = false; }, false},
        {"masked off", [](GiftScene& s) { s.m().currConfig->maskAdsStatus = 3; }, false},
        // The switch hides the banners; only what the preload asks counts.
        {"region off", [](GiftScene& s) { AdsHelper::switchOffForRegion(); s.clearRequests(); }, false},
        {"allowance used up", [](GiftScene& s) { s.m().countGiftShowOfDay = 0; }, false},
        {"ads and rewarded ads removed",
         [](GiftScene&) { PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 15); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        c.set(s);
        s.m().loadGift4ThisTurn("skill", 5, s.collect());
        s.world.step();
        if (c.walks) {
            // With every removal bit set the walk still starts, and the caller hears nothing yet
            // because key 0 has not answered. The same setting makes showGift grant the reward
            // without an ad.
            EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0}));
            EXPECT_EQ(s.states, States{});
        } else {
            EXPECT_EQ(s.requestCount(), 0u);
            EXPECT_EQ(s.states, (States{AD_State::AD_LOAD_FAIL}));
        }
    }
}

TEST(AdsHelperGift, ThePreloadWalksFromThePositionMovingOnForFailAndWaitUntilAnAdIsThere) {
    struct Case {
        const char* name;
        // AD_LOAD_OK_WAIT moves the walk on just as a failure does, and AD_LOAD_FROM_EXIST ends it
        // and is reported to the caller as AD_LOAD_OK. From position 1 the full order is 3, 9, 0
        // and then the repeat list 8, 10.
        std::vector<AD_State> answers;  // given in turn to the adapter asked last
        std::vector<int32_t> asked;
        States result;
    };
    const Case cases[] = {
        {"every network fails",
         {AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK_WAIT, AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_FAIL,
          AD_State::AD_LOAD_OK_WAIT},
         {3, 9, 0, 8, 10},
         {AD_State::AD_LOAD_FAIL}},
        {"loaded on the second", {AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK}, {3, 9}, {AD_State::AD_LOAD_OK}},
        {"an ad already there", {AD_State::AD_LOAD_OK_WAIT, AD_State::AD_LOAD_FROM_EXIST}, {3, 9},
         {AD_State::AD_LOAD_OK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s;
        s.m().idxGiftShowCircle = 1;
        s.m().loadGift4ThisTurn("skill", 6, s.collect());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            const std::vector<int32_t> asked = s.asked("loadGift");
            // One adapter is asked at a time: after i answers exactly i + 1 requests exist. The
            // adapter to answer next is therefore always the last one in the journal.
            ASSERT_EQ(asked.size(), i + 1);
            TestAdapter& last = s.byKey(asked.back());
            EXPECT_EQ(last.requests("loadGift").back().placement, kPlacement);
            ASSERT_TRUE(last.answerLoad(kPlacement, c.answers[i]));
            // The answer alone changes nothing for the caller; the result arrives only with the
            // frame that follows.
            EXPECT_EQ(s.states, States{});
            s.world.step();
        }
        EXPECT_EQ(s.asked("loadGift"), c.asked) << "nothing asked after the end";
        EXPECT_EQ(s.states, c.result);
        EXPECT_EQ(s.m().level4ApplovinGift, 6);
        s.world.advance(2.0);
        EXPECT_EQ(s.states, c.result);
    }
}

TEST(AdsHelperGift, ANewerPreloadAnswersTheOlderCallerLoadFailOnceAndIgnoresTheOlderWalksAnswers) {
    GiftScene s;
    States older;
    s.m().loadGift4ThisTurn("skill", 5, [&](AD_State st) { older.push_back(st); });
    ASSERT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0}));
    s.m().idxGiftShowCircle = 1;
    s.m().loadGift4ThisTurn("other", 5, s.collect());
    // The older caller is answered inside the newer call, without a frame in between. It gets
    // exactly one result, so it is not left waiting for a walk that no longer counts.
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
    ASSERT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0, 3}));

    // The older walk's answers move nothing and reach no one.
    s.admob.answerLoad(kPlacement, AD_State::AD_LOAD_FAIL);
    s.world.step();
    EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(s.states, States{});

    // The newer walk goes on from its own place: key 3 fails, key 9 is asked, and its success
    // reaches only the newer caller.
    s.iron.answerLoad("gift_other", AD_State::AD_LOAD_FAIL);
    s.world.step();
    EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{0, 3, 9}));
    s.yandex.answerLoad("gift_other", AD_State::AD_LOAD_OK);
    s.world.step();
    EXPECT_EQ(s.states, (States{AD_State::AD_LOAD_OK}));
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
}

TEST(AdsHelperGift, ThePreloadAlsoPreloadsTheSecondLineForTypesTwoAndThreeWhenTheLevelPasses) {
    struct Case {
        int32_t type, lv;
        bool second;
    };
    // The start level below is 5 and inclusive: level 5 preloads the second line and 4 does not.
    // Unlike in a show after the close, it is the level given with the preload that is judged.
    const Case cases[] = {{2, 5, true},  {3, 5, true},  {3, 4, false}, {1, 5, false},
                          {4, 5, false}, {5, 5, false}, {6, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " lv " + std::to_string(c.lv));
        GiftScene s;
        readySecondLine(s, c.type);
        s.m().currConfig->full2LevelStart = 5;
        s.m().loadGift4ThisTurn("skill", c.lv, nullptr);
        const std::vector<ScriptedAdapter::Request> loads = s.admobLower.requests("loadFull");
        ASSERT_EQ(loads.size(), c.second ? 1u : 0u);
        if (c.second) {
            EXPECT_EQ(loads[0].placement, kSecond);
        }
        // The rewarded preload starts at key 3 in every case, so the second line is loaded in
        // addition to it and never in its place.
        EXPECT_EQ(s.asked("loadGift"), (std::vector<int32_t>{3}));
    }
}

}  // namespace
