// The ad manager's core over scripted adapters: the registry and the one-time initialisation, what
// creation and the first frame load, the per-format network lists, the regional, campaign and special
// configurations, the showing guard, the show counters, the backdrop, the region switch, the app-open
// gate, and the product's start with no adapter at all.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "platform/engine/GameObject.h"
#include "platform/android/Java.h"
#include "platform/engine/SettingsStore.h"
#include "platform/sdks/attribution/Attribution.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using mygame::sdk::SpecialConditionShow;
using testing_support::JavaCallKind;
using testing_support::ScriptedAdapter;
using Keys = std::vector<int32_t>;
using States = std::vector<AD_State>;
using Strings = std::vector<std::string>;

// A scripted adapter that also notes, in one list shared by every adapter, when it was initialised,
// and can answer its network's splash ad.
class OrderedAdapter : public ScriptedAdapter {
public:
    using ScriptedAdapter::ScriptedAdapter;
    // Null until the fixture's adapter() sets it, so an adapter built without that helper records
    // nothing. The adapters share one list because separate request logs could not show which of
    // two networks was initialised first.
    Keys* initOrder = nullptr;
    bool splashShows = false;
    int splashAsked = 0;
    // Notes the key before handing over to the scripted base, so the list holds the order in which
    // the calls arrived. A repeated initialisation would add the key again, which is why tests
    // compare the whole list or its size.
    void InitAds() override {
        if (initOrder) initOrder->push_back(adsType);
        ScriptedAdapter::InitAds();
    }
    // Counts the question apart from the answer, so a test can tell "not asked" from "asked and
    // refused". The fixture's forget() does not reset this count.
    bool showSplashAds() override {
        ++splashAsked;
        return splashShows;
    }
};

using CoreManager = testing_support::HidingAdsHelper;

// Runs a manager in a simulated world with its own clock, storage, Java side and attribution
// recorder. A test usually writes stored values first, then makes the manager, because creation
// and the first frame read them. It then drives time with step() or advance() and reads the
// effects from the adapters' requests, the Java calls, the log and `states`.
class AdsHelperCoreTest : public ::testing::Test {
protected:
    // Ties the local time that Java reports to the simulated clock, so moving the clock moves
    // both. The members, including the default adapters, are already built when this body runs.
    AdsHelperCoreTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [this](const testing_support::JavaCall&) {
            return android::JavaValue(world.clock().utcMillis());
        });
    }

    // Makes a registered-looking adapter for one network key on its own object and keeps a weak
    // handle to it. It is not known to a manager until makeManager() puts it in a field. A
    // disabled adapter is made the same way, because being registered and being enabled are tested
    // separately.
    OrderedAdapter& adapter(int32_t key, bool enable = true) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        options.enable = enable;
        OrderedAdapter& made = engine::GameObject::create(options.name).addComponent<OrderedAdapter>(options);
        made.initOrder = &initOrder;
        made_.emplace_back(&made);
        return made;
    }

    // Chooses the manager's field from the adapter's own key, so a caller lists adapters in
    // whatever order it likes and the registry order still comes from the manager.
    static void setField(AdsHelper& m, AdsBase* ads) {
        switch (ads->adsType) {
            case 0: m.adsAdmobMy = ads; break;
            case 10: m.adsAdmobMyLower = ads; break;
            case 3: m.adsIron = ads; break;
            case 6: m.adsApplovinMax = ads; break;
            case 60: m.adsApplovinMaxMy = ads; break;
            case 11: m.adsApplovinMaxLow = ads; break;
            case 8: m.adsMyTarget = ads; break;
            case 9: m.adsMyYandex = ads; break;
            case 12: m.adsToponMe = ads; break;
            // FAIL() marks the test as failed but returns from this function only, so
            // makeManager() goes on with that adapter left out.
            default: FAIL() << "no field for key " << ads->adsType;
        }
    }

    // A manager whose references are set before it is created, as the scene sets them. With `firstFrame`
    // its first frame runs and what the adapters, Java and the log saw until then is forgotten.
    CoreManager& makeManager(const std::vector<AdsBase*>& ads, bool firstFrame = true) {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // Adding the component to an inactive object does not create the manager yet;
        // setActive(true) below does. If the object were active here, creation would read empty
        // references and the registry would stay empty, as in the product's start test at the end.
        object.setActive(false);
        CoreManager& manager = object.addComponent<CoreManager>();
        for (AdsBase* a : ads) setField(manager, a);
        object.setActive(true);
        // Without the first frame the caller sees the state creation left behind: nothing
        // initialised and the log still complete.
        if (firstFrame) {
            world.step();
            forget();
        }
        return manager;
    }

    // The usual scene: keys 0, 10, 3, 8 (disabled) and 9.
    CoreManager& makeUsualManager(bool firstFrame = true) {
        // Key 8 is passed although it is disabled, so that the tests can see it registered and
        // initialised yet pruned from the network lists.
        return makeManager({&admob, &admobLower, &iron, &myTarget, &yandex}, firstFrame);
    }

    // Clears adapter requests, Java calls and the log only. `initOrder`, `states`, the attribution
    // records and stored values survive, so a test that reuses those clears them itself or
    // compares against an earlier count.
    void forget() {
        // The handles are weak because a test may restart the world and make new adapters while
        // the old entries stay in the list; an entry whose adapter is gone is skipped.
        for (const engine::Weak<OrderedAdapter>& made : made_)
            if (OrderedAdapter* a = made.get()) a->clearRequests();
        java.clearCalls();
        world.log().clear();
    }

    size_t adapterRequests() const {
        size_t n = 0;
        // Sums over adapters made by the helper, including ones a test adds itself, so a total of
        // 0 shows that none of them was asked.
        for (const engine::Weak<OrderedAdapter>& made : made_)
            if (const OrderedAdapter* a = made.get()) n += a->requests().size();
        return n;
    }

    // What Java was asked through a static method, as "arg, arg, ..." without the activity.
    Strings javaStatic(const std::string& member) const {
        Strings out;
        for (const auto& call : java.calls()) {
            // Matches on the member name without looking at the class, so two Java classes with a
            // static method of the same name would be listed together.
            if (call.kind != JavaCallKind::Static || call.member != member) continue;
            std::string args;
            for (const android::JavaValue& v : call.args) {
                // The activity is an object with no stable text to compare, so it is dropped, and
                // the expected strings hold plain values only.
                if (std::holds_alternative<android::JavaInstancePtr>(v)) continue;  // the activity
                if (!args.empty()) args += ", ";
                args += android::describe(v);
            }
            // A call that had no other argument still adds an empty string, so the size of the
            // result is the number of calls.
            out.push_back(args);
        }
        return out;
    }

    Strings attributionEvents() const {
        Strings out;
        for (const auto& r : attribution->records("event")) out.push_back(r.name);
        return out;
    }

    // The callback appends and never replaces, so an answer given twice shows up as two entries. A
    // test that makes several requests clears `states` between them.
    mygame::sdk::AdCallBack collect() {
        return [this](AD_State s) { states.push_back(s); };
    }

    static void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }
    // The odd default makes a key that was never written distinguishable from a stored 0 or -1.
    static int32_t stored(const char* key, int32_t dflt = -12345) { return PlayerPrefsBase::Instance().getInt(key, dflt); }
    int64_t nowMs() { return world.clock().utcMillis(); }

    // Must stay the first member: members are built in declaration order and destroyed in reverse,
    // and the ones below create their objects in this world.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    std::shared_ptr<vendor::attribution::Attribution> attribution = std::make_shared<vendor::attribution::Attribution>();
    // Built from the recorder above, so it has to be declared after it. The fixture keeps its own
    // pointer to read the recorded events later.
    vendor::attribution::Attribution::Installation attributionInstalled =
        vendor::attribution::Attribution::install(attribution);
    // This list and `made_` must be declared before the adapters. adapter() runs in their
    // initialisers, takes the address of this list and appends to `made_`, which would not exist
    // yet if the order were reversed.
    Keys initOrder;
    std::vector<engine::Weak<OrderedAdapter>> made_;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    // Made out of registry order, so that the registry's order shows.
    OrderedAdapter& yandex = adapter(9);
    // The one disabled network of the fixture. Where an expected list below lacks an 8 that was
    // put in, this is the reason.
    OrderedAdapter& myTarget = adapter(8, false);
    OrderedAdapter& iron = adapter(3);
    OrderedAdapter& admobLower = adapter(10);
    OrderedAdapter& admob = adapter(0);
    States states;
};

// ---- Registry and initialisation ----

TEST_F(AdsHelperCoreTest, FirstFrameInitialisesEveryRegisteredAdapterOnceInRegistryOrder) {
    // The part after "cir:" is the circle list and the part after "re:" the second list, separated
    // by "#". Here they read as {8,9,0} and {8,10}; dropping 8 leaves {9,0} and {10} with the
    // remaining order unchanged. The text has to be stored before creation, which is when it is
    // loaded.
    PlayerPrefsBase::Instance().setString("cf_step_full", "cir:8,9,0#re:8,10");
    CoreManager& manager = makeUsualManager(false);
    EXPECT_TRUE(initOrder.empty());  // creation initialises nothing
    EXPECT_FALSE(manager.isinitCall);
    world.step();
    EXPECT_TRUE(manager.isinitCall);
    EXPECT_EQ(initOrder, (Keys{0, 10, 3, 8, 9}));  // the disabled adapter is initialised too
    EXPECT_EQ(world.log().containing("mysdk: ads helper init ads").size(), 1u);
    // The stored configuration was loaded on creation and its lists pruned of the disabled network.
    EXPECT_EQ(manager.currConfig->fullStepShowCircle, (Keys{9, 0}));
    EXPECT_EQ(manager.currConfig->fullStepShowRe, (Keys{10}));

    manager.initAds();
    // Still five entries: the repeated call is recognised through the earlier one, logs a line and
    // initialises no adapter a second time.
    EXPECT_EQ(initOrder.size(), 5u);
    EXPECT_TRUE(world.log().contains("mysdk: ads helper re call init ads"));
    EXPECT_FALSE(manager.isInitSuc);
    // 6.9 and then 7.1 seconds bracket a delay of about seven seconds. Until it has passed,
    // initialisation has been asked for (isinitCall) but does not count as finished (isInitSuc).
    world.advance(6.9);
    EXPECT_FALSE(manager.isInitSuc);
    world.advance(0.2);
    EXPECT_TRUE(manager.isInitSuc);
    EXPECT_TRUE(world.log().contains("mysdk: ads helper onAdsInitSuc wbn=False, wbncl=False, wrect=False"));
}

TEST_F(AdsHelperCoreTest, ALaterManagerStaysInert) {
    CoreManager& manager = makeUsualManager();
    initOrder.clear();
    OrderedAdapter& max = adapter(6);
    // makeManager() also runs a frame for this one. With `initOrder` cleared just before, an empty
    // list afterwards proves that neither key 6 nor key 0 was initialised through the second
    // manager, although both fields were set.
    CoreManager& second = makeManager({&admob, &max});
    EXPECT_EQ(AdsHelper::Instance(), &manager);
    EXPECT_TRUE(second.listAds.empty());
    EXPECT_EQ(second.currConfig, nullptr);
    EXPECT_FALSE(second.isinitCall);
    EXPECT_TRUE(initOrder.empty());
    // Goes beyond the seven seconds after which the first manager reports success, to show that
    // the second has no such timer running.
    world.advance(8.0);
    EXPECT_EQ(adapterRequests(), 0u);
    EXPECT_FALSE(second.isInitSuc);

    // Asked directly, it refuses or does nothing, and asks no adapter.
    std::vector<AD_State> answers;
    // Hides the fixture's collect() on purpose of scope: the answers of this manager go to a local
    // list.
    auto collect = [&answers](AD_State s) { answers.push_back(s); };
    // The configuration pointer is null here, so each of these methods has to cope with a missing
    // configuration as well as an empty registry.
    EXPECT_FALSE(second.checkSpecialCon(true));
    second.checkTotalShowGiftFull();
    second.initListFull();
    second.initListFull2();
    second.initListGift();
    second.reinit();
    // The refusal value differs by method: 0 for the interstitial checks, -1 for the rewarded
    // check, false for showFull and -2 for showGift. Callers cannot test them all in the same way.
    EXPECT_EQ(second.checkShowFull("full_x", false, 5, true), 0);
    EXPECT_EQ(second.checkShowFull2("full_2_x", 5, false), 0);
    EXPECT_EQ(second.checkShowGift(), -1);
    EXPECT_FALSE(second.checkFullWillShow("full_x", false, 5, false, true));
    EXPECT_FALSE(second.showFull("full_x", 5, 0, 0, false, false, true, collect, true, true));
    EXPECT_EQ(second.showGift("gift_x", 5, collect, false, true, true), -2);
    second.loadFull4ThisTurn("full_x", false, 5, 0, false, collect);
    second.loadGift4ThisTurn("gift_x", 5, collect);
    // The answers are compared after a further frame, so one that is queued instead of given at
    // once is counted too. Two failed shows and two failed loads are expected, one answer per
    // request and in request order.
    world.step();
    EXPECT_EQ(answers, (std::vector<AD_State>{AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW_FAIL,
                                              AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(adapterRequests(), 0u);
}

TEST_F(AdsHelperCoreTest, LowLinePreloadsTheSplashInterstitialAfterTheFirstFrameWhenOpenAdsAreDue) {
    struct Case {
        const char* name;
        bool openAdsDue;
        bool removed;
        size_t loads;
    };
    const std::vector<Case> cases = {{"due", true, false, 1}, {"not due", false, false, 0}, {"removed", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new world and empty storage. The first manager stays the active one
        // and later ones are inert, so without the restart the second and third cases would test
        // nothing.
        world.restart();
        engine::PlayerPrefs::deleteAll();
        // The fixture's queue belongs to the world before the restart, so the case makes one for
        // its own world.
        engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
        OrderedAdapter& lower = adapter(10);
        // These values meet the app-open gate: 2 stored opens reach the threshold of 2, level 3
        // reaches the default level, and first-open mode is on. The "removed" case sets them as
        // well, so that only the removal can explain its 0 loads.
        if (c.openAdsDue) {
            store("cf_open_ad_showat", 2);
            store("mem_gl_count_play", 2);
            store("cf_open_ad_show_firstopen", 1);
            mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 3);
        }
        if (c.removed) store("key_mem_rm_ads", 1);
        makeManager({&lower}, false);
        world.step();
        // Nothing may be asked during the first frame itself; the request comes within the next
        // quarter of a second.
        EXPECT_TRUE(lower.requests("loadFull").empty());
        world.advance(0.25);
        const auto loads = lower.requests("loadFull");
        ASSERT_EQ(loads.size(), c.loads);
        if (c.loads) {
            EXPECT_EQ(loads[0], (ScriptedAdapter::Request{"loadFull", "full_splash", "", false}));
        }
    }
}

// ---- Creation ----

TEST_F(AdsHelperCoreTest, IronsourceLogicSwitchIsKeptOnlyForTheIronsourceMediaType) {
    struct Case {
        int32_t iron;  // -1: not stored
        int32_t media;
        int32_t expected;
    };
    // A stored switch of 2 or 1 is kept with media type 6. With 10, with 5 or with no media type
    // it becomes 0, and a missing switch is 0 even with media type 6.
    const std::vector<Case> cases = {{2, 6, 2}, {1, 6, 1}, {2, 10, 0}, {2, -1, 0}, {2, 5, 0}, {-1, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("iron " + std::to_string(c.iron) + " media " + std::to_string(c.media));
        world.restart();
        engine::PlayerPrefs::deleteAll();
        if (c.iron >= 0) store("mem_cf_login_iron", c.iron);
        if (c.media >= 0) store("mem_mediatype", c.media);
        AdsHelper& manager = engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();
        // Read without running a frame, so the value must already be settled by creation.
        EXPECT_EQ(manager.statusLogicIron, c.expected);
    }
}

TEST_F(AdsHelperCoreTest, FirstOpenTimeIsTheStoredOneOnlyWhenItLiesInThePast) {
    const int64_t now = nowMs();
    // Storage holds seconds while the manager works in milliseconds, so both forms of the same
    // instant are needed.
    const int64_t nowSec = now / 1000;
    struct Case {
        const char* name;
        // The marker for "not stored" is -2 because -1 is itself one of the stored values under
        // test.
        int64_t storedSec;  // -2: not stored
        int64_t expectedOpen;
        int64_t expectedStored;
    };
    // The fallback keeps full milliseconds in memory but stores whole seconds: a clock of 5,500 ms
    // gives an open time of 5,500 and a stored 5. A stored past value is multiplied by 1,000 and
    // left as it was in storage. A future or negative value is overwritten with the present.
    const std::vector<Case> cases = {
        {"missing", -2, now, nowSec},
        {"past", nowSec - 86400, (nowSec - 86400) * 1000, nowSec - 86400},
        {"future", nowSec + 3600, now, nowSec},
        {"negative", -1, now, nowSec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.restart();
        // Sets every case to the same instant after its restart, because the expected values were
        // computed once from `now`.
        world.clock().setUtcMillis(now);
        engine::PlayerPrefs::deleteAll();
        if (c.storedSec != -2) store("mem_topen_game", static_cast<int32_t>(c.storedSec));
        AdsHelper& manager = engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();
        EXPECT_EQ(manager.timeOpenSession, now);
        EXPECT_EQ(manager.timeOpenGame, c.expectedOpen);
        EXPECT_EQ(stored("mem_topen_game"), c.expectedStored);
    }
}

TEST_F(AdsHelperCoreTest, AllowancesComeFromTheConfigurationThenFromStorageAndResetOnANewDay) {
    store("cf_fullTotalOfday", 7);
    store("cf_giftTotalOfday", 4);
    store("mem_ads_count_showFull", 2);
    store("mem_ads_count_showGift", 1);
    store("cf_open_newlogic", 13);
    session.flagNewDay = false;  // the fixture's session is the world's first, which is always a new day
    CoreManager& manager = makeUsualManager(false);
    // Before the first frame the allowances are the configured daily totals, 7 and 4. The first
    // frame replaces them with what storage says is left, 2 and 1. Code that reads them between
    // the two would see a full allowance.
    EXPECT_EQ(manager.countFullShowOfDay, 7);
    EXPECT_EQ(manager.countGiftShowOfDay, 4);
    EXPECT_EQ(manager.isNewlogFirtOpen, 24);
    world.step();
    EXPECT_EQ(manager.countFullShowOfDay, 2);
    EXPECT_EQ(manager.countGiftShowOfDay, 1);
    // Likewise replaced by the first frame: 24 is what it holds until the stored 13 is read.
    EXPECT_EQ(manager.isNewlogFirtOpen, 13);
    EXPECT_FALSE(world.log().contains("ads helper reset TotalShowGift"));

    // A new day: both back to the totals, and stored.
    session.flagNewDay = true;
    // The method looks at the session's flag on each call, so raising the flag and calling it
    // directly is enough for a reset. The totals come from the configuration and are also written
    // over the stored 2 and 1.
    manager.checkTotalShowGiftFull();
    EXPECT_EQ(manager.countFullShowOfDay, 7);
    EXPECT_EQ(manager.countGiftShowOfDay, 4);
    EXPECT_EQ(stored("mem_ads_count_showFull"), 7);
    EXPECT_EQ(stored("mem_ads_count_showGift"), 4);
    EXPECT_TRUE(world.log().contains("mysdk: ads helper reset TotalShowGift"));
}

TEST_F(AdsHelperCoreTest, ANewDayResetsTheAllowancesOnTheFirstFrame) {
    // A stored 0 means that the allowance is used up; the new day has to win over it, both in
    // memory and in storage.
    store("cf_fullTotalOfday", 9);
    store("mem_ads_count_showFull", 0);
    session.flagNewDay = true;
    CoreManager& manager = makeUsualManager();
    EXPECT_EQ(manager.countFullShowOfDay, 9);
    EXPECT_EQ(stored("mem_ads_count_showFull"), 9);
}

// ---- Network lists ----

TEST_F(AdsHelperCoreTest, ListsKeepEnabledRegisteredKeysAndTheirFormatsPseudoKeys) {
    CoreManager& manager = makeUsualManager();
    // A reference into the live configuration: the init methods rebuild these lists in place, so
    // the cases can set them directly without parsing any text.
    ObjectAdsCf& cf = *manager.currConfig;
    enum class Format { Full, Full2, Gift };
    struct Case {
        const char* name;
        Format format;
        Keys circle, re;
        Keys circleOut, reOut;
        const char* log;
    };
    // In the first case 8 goes as disabled, 6 and 60 as unregistered, 61 with 60, and 21 because
    // the first line does not accept it. The second line accepts 20, 21 and 23 but not 22, and
    // rewarded ads accept none of the 20s. A circle list left empty is refilled with the enabled
    // keys 0, 10, 3, 9 in registry order, but only for the first line and rewarded ads. The second
    // list of a format is never refilled here.
    const std::vector<Case> cases = {
        {"interstitial", Format::Full, {0, 8, 6, 21, 22, 20, 23, 60, 61, 3}, {10, 8, 21, 9, 61},
         {0, 22, 20, 23, 3}, {10, 9}, "mysdk: ads full helper listfull=0,22,20,23,3,_10_9"},
        {"interstitial refilled in registry order", Format::Full, {6, 11, 12, 21, 8}, {8, 61},
         {0, 10, 3, 9}, {}, "mysdk: ads full helper listfull=0,10,3,9,"},
        {"second line", Format::Full2, {20, 21, 22, 23, 61, 8, 10}, {0, 60, 61, 9, 22},
         {20, 21, 23, 10}, {0, 9}, "mysdk: ads full helper init ListFull2=20,21,23,10,_0,9,"},
        {"second line not refilled", Format::Full2, {6, 8, 22}, {}, {}, {}, "mysdk: ads full helper init ListFull2=_"},
        {"rewarded", Format::Gift, {20, 0, 8, 60, 9}, {21, 3, 12}, {0, 9}, {3},
         "mysdk: ads gift helper listgift=0,9,_3"},
        {"rewarded refilled", Format::Gift, {22, 23}, {9}, {0, 10, 3, 9}, {9},
         "mysdk: ads gift helper listgift=0,10,3,9,_9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().clear();
        Keys* circle = nullptr;
        Keys* re = nullptr;
        // Picks the pair of lists the format owns. The other formats keep what earlier cases left,
        // which does no harm because one init method touches one pair.
        switch (c.format) {
            case Format::Full: circle = &cf.fullStepShowCircle, re = &cf.fullStepShowRe; break;
            case Format::Full2: circle = &cf.full2StepShowCircle, re = &cf.full2StepShowRe; break;
            case Format::Gift: circle = &cf.giftStepShowCircle, re = &cf.giftStepShowRe; break;
        }
        *circle = c.circle;
        *re = c.re;
        switch (c.format) {
            case Format::Full: manager.initListFull(); break;
            case Format::Full2: manager.initListFull2(); break;
            case Format::Gift: manager.initListGift(); break;
        }
        EXPECT_EQ(*circle, c.circleOut);
        EXPECT_EQ(*re, c.reOut);
        // The log prints the circle list, an underscore and then the second list. The expected
        // text is matched as a part of the line and must occur exactly once.
        EXPECT_EQ(world.log().containing(c.log).size(), 1u) << c.log;
    }
}

TEST_F(AdsHelperCoreTest, MaxPseudoKeysFollowKey60AndAdmobFormatsFollowAdmob) {
    OrderedAdapter& admobOff = adapter(0, false);
    OrderedAdapter& maxMy = adapter(60);
    CoreManager& manager = makeManager({&admobOff, &maxMy, &iron});
    ObjectAdsCf& cf = *manager.currConfig;
    // With key 0 disabled, its formats 20, 22 and 23 fall away too. Key 60 is enabled and stays,
    // while its pseudo-key 61 is refused on the first line and accepted on the second, so this
    // becomes {60, 3} and the second line below {61, 60}.
    cf.fullStepShowCircle = {20, 22, 23, 0, 60, 61, 3};
    cf.fullStepShowRe = {};
    cf.full2StepShowCircle = {20, 21, 23, 61, 60};
    cf.full2StepShowRe = {0, 61};
    // The pseudo-key 61 is not a rewarded format either, so only 60 and 3 remain although the
    // adapter behind 61 is enabled.
    cf.giftStepShowCircle = {60, 61, 3};
    cf.giftStepShowRe = {};
    manager.initListFull();
    manager.initListFull2();
    manager.initListGift();
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{60, 3}));
    EXPECT_EQ(cf.full2StepShowCircle, (Keys{61, 60}));
    EXPECT_EQ(cf.full2StepShowRe, (Keys{61}));
    EXPECT_EQ(cf.giftStepShowCircle, (Keys{60, 3}));

    // With key 60 disabled its pseudo-key goes too, and an emptied circle list refills with key 3 alone.
    maxMy.isEnable = false;
    cf.full2StepShowCircle = {61};
    cf.fullStepShowCircle = {60, 61};
    // The adapter was still enabled when the manager was created, so the result depends on the
    // enabled flag being read afresh at each rebuild.
    manager.initListFull2();
    manager.initListFull();
    EXPECT_TRUE(cf.full2StepShowCircle.empty());
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{3}));
}

TEST_F(AdsHelperCoreTest, RoundRobinPositionWrapsOnlyPastTheRebuiltCircleList) {
    CoreManager& manager = makeUsualManager();
    ObjectAdsCf& cf = *manager.currConfig;
    // Each list shrinks from three keys to two, {0, 9}, so the valid positions become 0 and 1. A
    // saved position of 2 would read past the end and has to return to 0.
    cf.fullStepShowCircle = cf.full2StepShowCircle = cf.giftStepShowCircle = {0, 8, 9};  // 8 goes
    manager.idxFullShowCircle = manager.idxFull2ShowCircle = manager.idxGiftShowCircle = 2;
    manager.initListFull();
    manager.initListFull2();
    manager.initListGift();
    EXPECT_EQ(manager.idxFullShowCircle, 0);
    EXPECT_EQ(manager.idxFull2ShowCircle, 0);
    EXPECT_EQ(manager.idxGiftShowCircle, 0);
    // Position 1 is the last valid one and must survive the rebuild; resetting it would make the
    // rotation favour the first network whenever the configuration is reapplied.
    manager.idxFullShowCircle = manager.idxFull2ShowCircle = manager.idxGiftShowCircle = 1;
    manager.initListFull();
    manager.initListFull2();
    manager.initListGift();
    EXPECT_EQ(manager.idxFullShowCircle, 1);
    EXPECT_EQ(manager.idxFull2ShowCircle, 1);
    EXPECT_EQ(manager.idxGiftShowCircle, 1);
}

// ---- Regional configuration ----

TEST_F(AdsHelperCoreTest, RegionalConfigurationSavesRebuildsAndConfiguresTheOpenAd) {
    engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    CoreManager& manager = makeUsualManager();
    manager.OpenAdIdAndroid = "scene-open-unit";
    ObjectAdsCf& cf = *manager.currConfig;
    cf.OpenAdShowtype = 2;
    cf.OpenAdShowat = 3;
    cf.OpenAdIsShowFirstOpen = 1;
    cf.OpenAdDelTimeOpen = 40;
    cf.fullTotalOfday = 17;
    // This text is saved exactly as given, with keys 8 and 6 still in it. Pruning concerns only
    // the parsed lists, so a network enabled later can come back from storage.
    cf.stepShowFull = "cir:8,9#re:6,3";
    cf.fullStepShowCircle = {8, 9};  // rebuilt from the lists as they are
    // Key 6 has no adapter in this scene, so the list empties and is refilled with the four
    // enabled networks.
    cf.giftStepShowCircle = {6};
    manager.configWithRegion(false);
    EXPECT_EQ(stored("cf_fullTotalOfday"), 17);
    EXPECT_EQ(stored("cf_open_ad_showat"), 3);
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("cf_step_full", ""), "cir:8,9#re:6,3");
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{9}));
    EXPECT_EQ(cf.giftStepShowCircle, (Keys{0, 10, 3, 9}));
    EXPECT_EQ(world.log().containing("mysdk: ads helper cf ads=").size(), 1u);
    // The arguments are the show type 2, the open count 3, the first-open mode 1, the interval 40
    // and the ad unit, in that order.
    EXPECT_EQ(javaStatic("configAppOpenAd"), (Strings{"2, 3, 1, 40, \"scene-open-unit\""}));
    EXPECT_TRUE(manager.hides.empty());  // banners are on

    // The stored unit wins over the scene's; banners switched off are hidden.
    java.clearCalls();
    PlayerPrefsBase::Instance().setString("mem_df0_open_id", "stored-open-unit");
    // With this mask the banners are off and the same call that configures the open ad must also
    // hide them. The recorded hide has the arguments 0 and false.
    cf.maskAdsStatus = 14;
    manager.configWithRegion(true);
    EXPECT_EQ(javaStatic("configAppOpenAd"), (Strings{"2, 3, 1, 40, \"stored-open-unit\""}));
    EXPECT_EQ(manager.hides, (Strings{"hideBanner(0, false)"}));
}

TEST_F(AdsHelperCoreTest, RegionalConfigurationWithoutOpenAdsStillSavesRebuildsAndHidesBanners) {
    engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    CoreManager& manager = makeUsualManager();
    ObjectAdsCf& cf = *manager.currConfig;
    // A negative open count leaves the open ad out of the configuration, but the steps around it
    // must still run: saving the totals, rebuilding the lists and hiding the banners.
    cf.OpenAdShowat = -1;
    cf.maskAdsStatus = 14;
    cf.giftTotalOfday = 5;
    // 8 is disabled and 22 is not accepted on the second line, so only 21 is left; this shows that
    // the rebuild covers the second line too.
    cf.full2StepShowCircle = {8, 22, 21};
    manager.configWithRegion(true);
    EXPECT_EQ(stored("cf_giftTotalOfday"), 5);
    EXPECT_EQ(cf.full2StepShowCircle, (Keys{21}));
    EXPECT_TRUE(javaStatic("configAppOpenAd").empty());
    EXPECT_EQ(manager.hides, (Strings{"hideBanner(0, false)"}));
}

// ---- Media campaign ----

ObjectAdsCf campaignConfig(int32_t fullTotal, const char* stepFull) {
    // Sets both the text and the parsed lists, because the two are used separately: the text is
    // what gets saved, and the lists are what gets rebuilt. With the text alone, applying the
    // entry would leave the lists at their defaults.
    ObjectAdsCf cf("default", "default");
    cf.fullTotalOfday = fullTotal;
    cf.stepShowFull = stepFull;
    cf.parSerStepFull(stepFull);
    return cf;
}

TEST_F(AdsHelperCoreTest, CampaignEntriesMatchingThePrefixApplyInOrderAndTheLaterWins) {
    engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    CoreManager& manager = makeUsualManager();
    manager.currConfig->OpenAdShowat = 2;
    // Mixed case on purpose: the comparison ignores case, and the configuration ends up with the
    // lower-case name.
    session.mediaCampain = "Summer_Sale_01";
    manager.dicWait4Campain.emplace();
    // An entry's key holds several prefixes separated by commas. In ",win,SUMM" the empty part is
    // ignored, since an empty prefix would match any campaign, "win" fails and "summ" matches the
    // start of "summer_sale_01". "xyz" does not match, and "summer_s,," does. Both matches apply
    // in turn, 11 and then 13, so the last one decides.
    manager.dicWait4Campain->emplace_back(",win,SUMM", campaignConfig(11, "cir:0#re:3"));
    manager.dicWait4Campain->emplace_back("xyz", campaignConfig(12, "cir:10#re:3"));
    manager.dicWait4Campain->emplace_back("summer_s,,", campaignConfig(13, "cir:8,9#re:6,3"));
    manager.checkCampain();
    EXPECT_FALSE(manager.dicWait4Campain.has_value());
    // Three lines in all: one for entering the check and one for each of the two matching entries,
    // the latter carrying the campaign name.
    EXPECT_EQ(world.log().containing("mysdk: ads full helper checkCampain").size(), 3u);
    EXPECT_EQ(world.log().containing("mysdk: ads full helper checkCampain=Summer_Sale_01").size(), 2u);
    EXPECT_EQ(manager.currConfig->mediaCampain, "summer_sale_01");
    EXPECT_EQ(manager.currConfig->fullTotalOfday, 13);
    EXPECT_EQ(stored("cf_fullTotalOfday"), 13);
    // Applied as a regional configuration: the lists rebuilt, the open ad configured.
    EXPECT_EQ(manager.currConfig->fullStepShowCircle, (Keys{9}));
    EXPECT_EQ(manager.currConfig->fullStepShowRe, (Keys{3}));
    // Two entries matched, yet saving, rebuilding and configuring the open ad happen once, after
    // the last match.
    EXPECT_EQ(world.log().containing("mysdk: ads helper cf ads=").size(), 1u);
    EXPECT_EQ(javaStatic("configAppOpenAd").size(), 1u);

    // Used once: a second call finds nothing.
    world.log().clear();
    manager.checkCampain();
    EXPECT_FALSE(world.log().contains("checkCampain"));
}

TEST_F(AdsHelperCoreTest, CampaignEntriesAreDroppedUnappliedForAShortOrUnmatchedCampaign) {
    CoreManager& manager = makeUsualManager();
    const int32_t total = manager.currConfig->fullTotalOfday;
    // An empty name, a name equal to one of the prefixes but too short to be accepted, and a long
    // enough name that differs from "winter_02" in its last character.
    for (const char* campaign : {"", "sum", "winter_01"}) {
        SCOPED_TRACE(campaign);
        world.log().clear();
        session.mediaCampain = campaign;
        manager.dicWait4Campain.emplace();
        // Five more than the current total, so applying the entry by mistake would be visible in
        // the configuration.
        manager.dicWait4Campain->emplace_back("sum,winter_02", campaignConfig(total + 5, "cir:0#re:3"));
        manager.checkCampain();
        // The waiting entries are dropped even when none applied, so a campaign name that arrives
        // later has nothing left to match.
        EXPECT_FALSE(manager.dicWait4Campain.has_value());
        EXPECT_EQ(manager.currConfig->fullTotalOfday, total);
        EXPECT_EQ(manager.currConfig->mediaCampain, "default");
        EXPECT_TRUE(world.log().contains("mysdk: ads full helper checkCampain"));
        EXPECT_FALSE(world.log().contains("checkCampain="));
        EXPECT_FALSE(world.log().contains("ads helper cf ads="));
    }
}

// ---- Special conditions ----

TEST_F(AdsHelperCoreTest, SpecialConditionsFollowTheCounterThroughTheirRanges) {
    CoreManager& manager = makeUsualManager();
    ObjectAdsCf& cf = *manager.currConfig;
    cf.fullDeltatime = 30000;
    cf.stepShowFull = "cir:0,3#re:10";
    cf.stepShowGift = "cir:0#re:9";
    // Parses the common lists once. The later steps expect these same values back whenever a range
    // gives no list of its own.
    cf.parSerStepFull(cf.stepShowFull);
    cf.parSerStepGift(cf.stepShowGift);
    cf.specialType = 0;
    // A range includes its start and excludes its end. Full and rewarded lists and the interval
    // are independent: each may be missing while the others apply.
    auto con = [](int32_t start, int32_t end, int32_t delta, const char* full, const char* gift) {
        SpecialConditionShow c;
        c.startCon = start, c.endCon = end, c.deltal4Show = delta, c.stepFull = full, c.stepGift = gift;
        return c;
    };
    cf.listSpecialShow = {
        con(2, 5, 9000, "cir:9,8#re:3", "cir:3#re:9"),
        con(5, 8, 1, "cir:10#re:0", "abc"),  // gives no rewarded list and no interval
        con(8, 10, 7000, "", "x"),           // the interval alone
    };
    const Keys commonFull{0, 3}, commonFullRe{10}, commonGift{0}, commonGiftRe{9};
    struct Step {
        int32_t sessions;
        bool answer;
        // The answer tells whether this call changed something, and `applied` whether special
        // lists are in force now. They differ at 4 sessions, where nothing changes inside the
        // running range, and at 8, where the change is a return to the common lists.
        bool applied;
        int32_t delta;
        Keys full, fullRe, gift, giftRe;
        const char* log;
    };
    // The steps run in sequence on one manager, so their order matters. At 2 sessions [2,5) starts
    // and the interval becomes 9,000. At 5 its end is reached and [5,8) takes over; its interval
    // of 1 is not used and 30,000 returns. At 8 the range [8,10) gives 7,000 alone, and at 10 no
    // range fits.
    const std::vector<Step> steps = {
        {1, false, false, 30000, commonFull, commonFullRe, commonGift, commonGiftRe,
         "ads helper change spec logic isApplySpec=False, type=0"},
        {2, true, true, 9000, {9, 8}, {3}, {3}, {9}, "ads helper change to spec cf from common type=0"},
        {4, false, true, 9000, {9, 8}, {3}, {3}, {9}, "ads helper change spec logic isApplySpec=True, type=0"},
        // endCon lies outside: into the next range, whose missing rewarded list brings the common one back.
        {5, true, true, 30000, {10}, {0}, commonGift, commonGiftRe, "ads helper change spec logic isApplySpec=True"},
        // The interval alone: the common lists are back.
        {8, true, false, 7000, commonFull, commonFullRe, commonGift, commonGiftRe,
         "ads helper change to common cf from spec type=0"},
        {10, false, false, 30000, commonFull, commonFullRe, commonGift, commonGiftRe,
         "ads helper change spec logic isApplySpec=False, type=0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("sessions " + std::to_string(s.sessions));
        world.log().clear();
        session.counSessionGame = s.sessions;
        // This check parses the lists without pruning them, which is why {9, 8} is expected with
        // the disabled 8 still in it. Pruning is left to the caller.
        EXPECT_EQ(manager.checkSpecialCon(false), s.answer);
        EXPECT_EQ(manager.isApplySpec, s.applied);
        EXPECT_EQ(manager.fullDeltalTimeCurr, s.delta);
        EXPECT_EQ(cf.fullStepShowCircle, s.full);
        EXPECT_EQ(cf.fullStepShowRe, s.fullRe);
        EXPECT_EQ(cf.giftStepShowCircle, s.gift);
        EXPECT_EQ(cf.giftStepShowRe, s.giftRe);
        EXPECT_TRUE(world.log().contains(s.log)) << s.log;
    }
}

TEST_F(AdsHelperCoreTest, SpecialConditionsOfPlayTimeAndTheirListsRebuiltByTheEndOfGameCheck) {
    CoreManager& manager = makeUsualManager();
    ObjectAdsCf& cf = *manager.currConfig;
    cf.specialType = 1;
    SpecialConditionShow c;
    c.startCon = 100, c.endCon = 200, c.stepFull = "cir:9,8#re:3,8";
    cf.listSpecialShow = {c};
    // 150 lies inside the range, so reading the wrong counter would apply it at once. At 99 the
    // right counter is still one short of the start.
    session.counSessionGame = 150;  // not the counter of type 1
    session.totalTimePlayGame = 99;
    manager.checkChangeSpecialCon();
    EXPECT_FALSE(manager.isApplySpec);
    // The start is inclusive, so exactly 100 applies the range.
    session.totalTimePlayGame = 100;
    manager.checkChangeSpecialCon();
    EXPECT_TRUE(manager.isApplySpec);
    EXPECT_EQ(manager.specialTypeCurr, 1);
    EXPECT_EQ(manager.specialStartCurr, 100);
    EXPECT_EQ(manager.specialEndCurr, 200);
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{9}));  // rebuilt: the disabled network is gone
    EXPECT_EQ(cf.fullStepShowRe, (Keys{3}));

    // The same range again re-parses nothing; forced, it re-parses.
    cf.fullStepShowCircle = {99};
    // The marker 99 survives because the manager remembers the start and end of the range in force
    // and stops when they are unchanged.
    EXPECT_FALSE(manager.checkSpecialCon(false));
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{99}));
    // Forcing skips that comparison. The result is {9, 8} and not {9}, because checkSpecialCon()
    // only parses, while checkChangeSpecialCon() above also rebuilds the lists afterwards.
    EXPECT_TRUE(manager.checkSpecialCon(true));
    EXPECT_EQ(cf.fullStepShowCircle, (Keys{9, 8}));
}

// ---- Showing guard, counters, backdrop ----

TEST_F(AdsHelperCoreTest, ShowingGuardMovesByOneNeverBelowZeroAndTellsTheDevicePlugin) {
    engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    CoreManager& manager = makeUsualManager();
    // Lowering the guard at zero has no effect on the count. A negative count would swallow the
    // next real show.
    manager.setIsAdsShowing(false);
    EXPECT_EQ(manager.count4AdShowing, 0);
    manager.setIsAdsShowing(true);
    manager.setIsAdsShowing(true);
    EXPECT_EQ(manager.count4AdShowing, 2);
    manager.setIsAdsShowing(false);
    EXPECT_EQ(manager.count4AdShowing, 1);
    manager.setIsAdsShowing(false);
    manager.setIsAdsShowing(false);
    EXPECT_EQ(manager.count4AdShowing, 0);
    EXPECT_EQ(world.log().containing("mysdk: ads helper setIsAdsShowing=True").size(), 2u);
    EXPECT_EQ(world.log().containing("mysdk: ads helper setIsAdsShowing=False").size(), 4u);
    // One call to Java for each of the six changes, telling whether the count is zero afterwards:
    // 0, 1, 2, 1, 0, 0. The open ad is allowed again only when the last of the two nested shows
    // has ended, not after the first.
    EXPECT_EQ(javaStatic("setAllowShowOpen"), (Strings{"true", "false", "false", "false", "true", "true"}));
}

TEST_F(AdsHelperCoreTest, AShowingAdRefusesFullScreenShowsForThirtySecondsThenIsReleasedOnce) {
    CoreManager& manager = makeUsualManager();
    manager.setIsAdsShowing(true);
    // One millisecond short of the limit, so both requests are still refused and the guard keeps
    // its count. The refusal is still answered through the callback.
    manager.tShowAdsCheckContinue = nowMs() - 29999;
    EXPECT_EQ(manager.showGift("gift_skill", 99, collect(), false, false, true), -3);
    EXPECT_FALSE(manager.showFull("full_home", 99, 0, 0, false, false, false, collect(), false, false));
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW_FAIL}));
    EXPECT_EQ(manager.count4AdShowing, 1);
    EXPECT_TRUE(world.log().contains("mysdk: ads gift gift_skill helper showGift is ads showing"));
    EXPECT_EQ(adapterRequests(), 0u);

    world.clock().advanceMillis(1);  // 30,000 ms: released once, and the request goes on
    states.clear();
    // -3 above meant that the guard refused; -2 means that the request got past it and found no
    // ad. The changed value is what shows that the release took place before the request was
    // judged.
    EXPECT_EQ(manager.showGift("gift_skill", 99, collect(), false, false, true), -2);  // nothing loaded
    EXPECT_EQ(manager.count4AdShowing, 0);
    EXPECT_EQ(world.log()
                  .containing("ads gift gift_skill helper showGift isAdsShowing and overtime -> reset isAdsShowing=false")
                  .size(),
              1u);
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL}));
}

TEST_F(AdsHelperCoreTest, TotalShowCountIsStoredAndReportedToAttributionAtItsMilestones) {
    struct Case {
        int32_t newCount;
        const char* name;
        bool attributed;
    };
    const std::vector<Case> cases = {
        {1, "show_ads_total_001", false},  {2, "show_ads_total_002", false}, {3, "show_ads_total_003", true},
        {4, "show_ads_total_004", false},  {5, "show_ads_total_005", true},  {7, "show_ads_total_007", false},
        {10, "show_ads_total_010", true},  {15, "show_ads_total_015", true}, {20, "show_ads_total_020", true},
        {25, "show_ads_total_025", false}, {30, "show_ads_total_030", true}, {1000, "show_ads_total_1000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeds the count one lower, as logCountTotal() raises it before it stores and reports.
        // Name and milestone therefore go by the new count: a stored 2 gives "show_ads_total_003".
        store("mem_count_to_show", c.newCount - 1);
        mygame::sdk::FIRhelper::listWaitLog().clear();
        // The attribution records pile up over the cases, unlike the waiting log, which is
        // cleared, so the check compares with the number before the call.
        const size_t before = attributionEvents().size();
        // Works on storage alone and needs no manager. The number is padded to three digits and
        // simply grows beyond that, as with 1000.
        AdsHelper::logCountTotal();
        EXPECT_EQ(stored("mem_count_to_show"), c.newCount);
        EXPECT_EQ(AdsHelper::countTotalShowAds(), c.newCount);
        ASSERT_EQ(mygame::sdk::FIRhelper::listWaitLog().size(), 1u);
        EXPECT_EQ(mygame::sdk::FIRhelper::listWaitLog().back().nameevent, c.name);
        const Strings events = attributionEvents();
        ASSERT_EQ(events.size(), before + (c.attributed ? 1 : 0));
        if (c.attributed) {
            EXPECT_EQ(events.back(), c.name);
            const auto record = attribution->records("event").back();
            // The event carries a set of values that is present but empty, which is different from
            // none at all.
            ASSERT_TRUE(record.values.has_value());
            EXPECT_TRUE(record.values->empty());
        }
    }
}

TEST_F(AdsHelperCoreTest, DailyAllowancesCountDownToZeroAndAreStored) {
    CoreManager& manager = makeUsualManager();
    manager.countFullShowOfDay = 2;
    manager.countGiftShowOfDay = 1;
    manager.subCountShowFull();
    manager.subCountShowGift();
    EXPECT_EQ(manager.countFullShowOfDay, 1);
    EXPECT_EQ(manager.countGiftShowOfDay, 0);
    EXPECT_EQ(stored("mem_ads_count_showFull"), 1);
    EXPECT_EQ(stored("mem_ads_count_showGift"), 0);
    // Stores a value that cannot result from the countdown. If the method wrote at zero, the 6
    // would be replaced.
    store("mem_ads_count_showGift", 6);  // at 0 nothing is taken nor written
    manager.subCountShowGift();
    EXPECT_EQ(manager.countGiftShowOfDay, 0);
    EXPECT_EQ(stored("mem_ads_count_showGift"), 6);
}

TEST_F(AdsHelperCoreTest, BackdropHidesAndItsChildReturnsAfterASecondOnlyWhileTheBackdropIsOn) {
    CoreManager& manager = makeUsualManager();
    manager.showTransFullGift();  // no backdrop: nothing to do
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);

    engine::GameObject& bg = engine::GameObject::create("bgFullGift");
    manager.bgFullGift = &bg;
    manager.showTransFullGift();  // no child: hidden, nothing queued
    EXPECT_FALSE(bg.activeSelf());
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);

    engine::GameObject& child = engine::GameObject::create("panel", &bg);
    for (bool backdropBack : {true, false}) {
        SCOPED_TRACE(backdropBack ? "backdrop shown again" : "backdrop stays hidden");
        // Both objects are switched on again because the previous pass left the child, or the
        // backdrop as well, hidden.
        bg.setActive(true);
        child.setActive(true);
        manager.showTransFullGift();
        EXPECT_FALSE(bg.activeSelf());
        EXPECT_FALSE(child.activeSelf());
        // The state of the backdrop is looked at when the delay ends, not when it starts. If
        // something else keeps the backdrop hidden by then, its child must stay hidden with it.
        if (backdropBack) bg.setActive(true);
        // 0.9 and then 1.1 seconds bracket the one-second delay.
        world.advance(0.9);
        EXPECT_FALSE(child.activeSelf());
        world.advance(0.2);
        EXPECT_EQ(child.activeSelf(), backdropBack);
    }
}

// ---- Region switch ----

TEST_F(AdsHelperCoreTest, RegionSwitchRefusesEveryRequestLoadsNothingAndStillGrantsRewardsWithoutAds) {
    CoreManager& manager = makeUsualManager();
    // Loading on close is switched on so that a refused show would have a reason to preload. The 0
    // adapter requests below cover that path too.
    manager.isFullLoadWhenClose = manager.isGiftLoadWhenClose = true;
    store("cf_open_ad_showat", 1);
    store("mem_gl_count_play", 5);
    mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 9);
    store("cf_open_ad_show_firstopen", 2);
    // Confirms that the gate is open with these stored values, so the later answers of 0 can only
    // come from the switch.
    ASSERT_EQ(manager.isShowOpenAds(false), 1);
    AdsHelper::switchOffForRegion();
    EXPECT_TRUE(AdsHelper::isSwitchedOffForRegion());
    EXPECT_EQ(javaStatic("setRemoveAds4OpenAds"), (Strings{"1"}));
    // Plain, collapsible and rectangle banners are each hidden at once; a banner already on screen
    // must not outlive the switch.
    EXPECT_EQ(manager.hides, (Strings{"hideBanner(0, false)", "hideBannerCollapse(false)", "hideBannerRect()"}));

    // One list per request, so a request answered twice, or with another's result, cannot be
    // hidden by the total.
    std::vector<States> answers(4);
    auto into = [&](size_t i) { return mygame::sdk::AdCallBack([&answers, i](AD_State s) { answers[i].push_back(s); }); };
    EXPECT_FALSE(manager.showFull("full_home", 99, 0, 0, false, false, false, into(0), false, true));
    EXPECT_EQ(manager.showGift("gift_skill", 99, into(1), false, true, true), -4);
    manager.loadFull4ThisTurn("full_home", false, 99, 0, false, into(2));
    manager.loadGift4ThisTurn("gift_skill", 99, into(3));
    manager.showNative("nt_main", nullptr, false, true, collect(), 1);
    manager.loadNative("nt_main", true);
    manager.loadNative4NextShow("nt_main", false);
    // Only showNative() was given this callback, and it is answered with a failed load. The two
    // native load calls take no callback and have nothing to report.
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(manager.isShowOpenAds(false), 0);
    EXPECT_EQ(manager.isShowOpenAds(true), 0);
    // Long enough for delayed loads or repeated answers to appear, if the switch had left some
    // running.
    world.advance(10.0);
    EXPECT_EQ(answers, (std::vector<States>{{AD_State::AD_SHOW_FAIL}, {AD_State::AD_SHOW_FAIL},
                                            {AD_State::AD_LOAD_FAIL}, {AD_State::AD_LOAD_FAIL}}));
    EXPECT_EQ(adapterRequests(), 0u);

    // Rewarded ads removed: the reward is still granted, without an ad.
    states.clear();
    store("key_mem_rm_ads", 3);
    // The same call gave -4 before. With rewarded ads removed it returns 0 and grants the reward,
    // so the removal has to be checked ahead of the region switch; otherwise a player entitled to
    // rewards without ads would lose them.
    EXPECT_EQ(manager.showGift("gift_skill", 99, collect(), false, true, true), 0);
    EXPECT_EQ(states, (States{AD_State::AD_REWARD_OK}));
    EXPECT_EQ(adapterRequests(), 0u);
}

// ---- App-open gate ----

TEST_F(AdsHelperCoreTest, OpenAdGateReadsTheStoredCountsLevelAndFirstOpenMode) {
    CoreManager& manager = makeUsualManager();
    struct Case {
        const char* name;
        // The marker for "not stored" is -9, since 0 is a meaningful setting in this table.
        int32_t showAt, opens, levelShow, level, first;  // -9: not stored
        int32_t resume, firstOpen;                       // answers with isShowFirst false, true
    };
    // The gate compares opens with the threshold and the level with its minimum, both inclusive: 2
    // opens fail against 3 and 3 pass, level 2 fails against the default minimum and level 3
    // passes. On a resume it then answers 1. On the first open it needs the first-open mode as
    // well and answers 2 for mode 2, or 0 when the mode is missing or 0.
    const std::vector<Case> cases = {
        {"nothing stored", -9, -9, -9, -9, -9, 0, 0},
        {"switched off", 0, 5, 1, 5, 2, 0, 0},
        {"too few opens", 3, 2, -9, 3, 2, 0, 0},
        {"enough opens at the default level", 3, 3, -9, 3, -9, 1, 0},
        {"first-open mode", 3, 3, -9, 3, 2, 1, 2},
        {"below the default level", 1, 9, -9, 2, 1, 0, 0},
        {"level threshold stored", 1, 1, 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are deleted before each case, because put() writes nothing for the marker and
        // the previous case's value would otherwise remain.
        for (const char* key :
             {"cf_open_ad_showat", "mem_gl_count_play", "cf_open_ad_level_show", "cf_open_ad_show_firstopen"})
            engine::PlayerPrefs::deleteKey(key);
        auto put = [](const char* key, int32_t v) {
            if (v != -9) store(key, v);
        };
        put("cf_open_ad_showat", c.showAt);
        put("mem_gl_count_play", c.opens);
        put("cf_open_ad_level_show", c.levelShow);
        // The level has no "not stored" case here; the marker sets it to 1 instead.
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, c.level == -9 ? 1 : c.level);
        put("cf_open_ad_show_firstopen", c.first);
        EXPECT_EQ(manager.isShowOpenAds(false), c.resume);
        EXPECT_EQ(manager.isShowOpenAds(true), c.firstOpen);
    }
    // The values expected in the log line are those of the last case above, so adding a case after
    // it changes this check as well.
    world.log().clear();
    manager.isShowOpenAds(true);
    EXPECT_TRUE(world.log().contains("mysdk: ads open helper isShowOpenAds cfcountopenshow=1, countopenshow=1, "
                                     "cflv=1, lv=1, cfshowfirst=0, isfirst=True"));
}

TEST_F(AdsHelperCoreTest, OpenAdShowAsksTheToponAdapterOnlyWhenRegistered) {
    CoreManager& manager = makeUsualManager();
    EXPECT_FALSE(manager.showOpenAds());
    // The enabled adapters of the scene can answer a splash ad but must not be asked for it; there
    // is no falling back to another network.
    EXPECT_EQ(admob.splashAsked + admobLower.splashAsked + iron.splashAsked + yandex.splashAsked, 0);
}

TEST_F(AdsHelperCoreTest, OpenAdShowAnswersWhatTheToponAdapterAnswers) {
    OrderedAdapter& topon = adapter(12);
    CoreManager& manager = makeManager({&admob, &topon});
    // Registered and asked, but its answer is no. Together with the count of 2 below this
    // separates a refusal by the adapter from one by the manager.
    EXPECT_FALSE(manager.showOpenAds());
    topon.splashShows = true;
    EXPECT_TRUE(manager.showOpenAds());
    EXPECT_EQ(topon.splashAsked, 2);
    EXPECT_EQ(admob.splashAsked, 0);
}

// ---- The product's start ----

// The first scene as the product builds it: the queues, the session manager and the ad manager, and no
// adapter. Requests made before and after its first frame are refused and answered once each.
TEST(AdsHelperProductStartTest, WithoutAnyAdapterEveryRequestIsRefusedAndAnsweredOnce) {
    // Built by hand instead of through the fixture, because the fixture always creates adapters.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [&world](const testing_support::JavaCall&) {
        return android::JavaValue(world.clock().utcMillis());
    });
    engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    session.counSessionGame = 5;  // past every session start
    AdsHelper& manager = engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();
    EXPECT_TRUE(manager.listAds.empty());
    world.clock().advanceMillis(3600000);  // past every time start

    // Both passes use the same manager. The first makes its requests between creation and the
    // first frame, when no initialisation has been asked for yet.
    for (bool afterFirstFrame : {false, true}) {
        SCOPED_TRACE(afterFirstFrame ? "after the first frame" : "before the first frame");
        if (afterFirstFrame) world.step();
        std::vector<States> answers(4);
        auto into = [&](size_t i) {
            return mygame::sdk::AdCallBack([&answers, i](AD_State s) { answers[i].push_back(s); });
        };
        // Each request writes one line and touches nothing else: no walk, no preload, no event.
        auto oneLine = [&](const char* expected) {
            // ASSERT_EQ leaves only this lambda on failure, so the requests that follow are still
            // checked. The log is cleared at the end so that each call starts from an empty one.
            const auto lines = world.log().lines();
            ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("no line") : lines.back().text);
            EXPECT_EQ(lines.front().text, expected);
            world.log().clear();
        };
        world.log().clear();
        EXPECT_FALSE(manager.showFull("full_home", 99, 0, 0, false, false, false, into(0), false, false));
        oneLine("mysdk: ads full full_home helper showFull no ads network");
        EXPECT_EQ(manager.showGift("gift_skill", 99, into(1), false, false, true), -2);
        oneLine("mysdk: ads gift gift_skill helper showGift no ads network");
        manager.loadFull4ThisTurn("full_home", false, 99, 0, false, into(2));
        // Loads check for initialisation before they look at the networks, so their reason changes
        // with the first frame. The shows above give the same reason in both passes.
        oneLine(afterFirstFrame ? "mysdk: ads full full_home helper loadFull4ThisTurn no ads network"
                                : "mysdk: ads full full_home helper loadFull4ThisTurn ad not init");
        manager.loadGift4ThisTurn("gift_skill", 99, into(3));
        oneLine(afterFirstFrame ? "mysdk: ads gift gift_skill helper loadGift4ThisTurn no ads network"
                                : "mysdk: ads gift gift_skill helper loadGift4ThisTurn ad not init");
        EXPECT_EQ(answers, (std::vector<States>{{AD_State::AD_SHOW_FAIL}, {AD_State::AD_SHOW_FAIL},
                                                {AD_State::AD_LOAD_FAIL}, {AD_State::AD_LOAD_FAIL}}));
        // In the first pass these seconds include the first frame, so the start-up work is shown
        // not to answer the earlier requests again.
        world.advance(5.0);
        EXPECT_EQ(answers, (std::vector<States>{{AD_State::AD_SHOW_FAIL}, {AD_State::AD_SHOW_FAIL},
                                                {AD_State::AD_LOAD_FAIL}, {AD_State::AD_LOAD_FAIL}}));
        // A refused show must leave the guard alone; a count left at 1 would make the next shows
        // look blocked by a running ad.
        EXPECT_EQ(manager.count4AdShowing, 0);
        EXPECT_TRUE(mygame::sdk::FIRhelper::listWaitLog().empty());
        // Refilling an empty circle list takes enabled adapters from the registry, and with none
        // registered the lists remain empty.
        EXPECT_TRUE(manager.currConfig->fullStepShowCircle.empty());
        EXPECT_TRUE(manager.currConfig->giftStepShowCircle.empty());
    }
}

}  // namespace

// ---- What the manager asks of every adapter ----

namespace {

TEST_F(AdsHelperCoreTest, AdapterWideOperationsReachTheirAdaptersInRegistryOrder) {
    CoreManager& manager = makeUsualManager();
    // Collects the named operations grouped by adapter in registry order, and within one adapter
    // in the order they were received. Requests outside the given names are left out.
    auto asked = [this](const std::vector<std::string>& operations) {
        Strings seen;
        for (const OrderedAdapter* a : {&admob, &admobLower, &iron, &myTarget, &yandex})
            for (const ScriptedAdapter::Request& r : a->requests())
                for (const std::string& op : operations)
                    if (r.operation == op) seen.push_back(std::to_string(a->adsType) + " " + op + " " + r.placement);
        // Forgets after reading, so the next question sees only what was asked since this one.
        forget();
        return seen;
    };
    manager.clearCurrAds("full_x");
    EXPECT_EQ(asked({"clearCurrFull", "clearCurrGift"}),
              (Strings{"0 clearCurrFull full_x", "0 clearCurrGift full_x", "10 clearCurrFull full_x",
                       "10 clearCurrGift full_x", "3 clearCurrFull full_x", "3 clearCurrGift full_x",
                       "8 clearCurrFull full_x", "8 clearCurrGift full_x", "9 clearCurrFull full_x",
                       "9 clearCurrGift full_x"}));
    // The AdMob floors are re-read only after a remote configuration.
    manager.initECPMFloorAdMobMy(false);
    // The flag says whether a remote configuration has arrived; without it no adapter is asked,
    // and with it only key 0 is, not key 10.
    EXPECT_TRUE(asked({"checkFloorInitRemote"}).empty());
    manager.initECPMFloorAdMobMy(true);
    EXPECT_EQ(asked({"checkFloorInitRemote"}), (Strings{"0 checkFloorInitRemote "}));
    // myTarget's floor waterfalls, then Yandex's (also the disabled adapter: its lists are rebuilt).
    manager.initECPMFloorMytarget();
    EXPECT_EQ(asked({"initBanner", "initFull", "initGift"}),
              (Strings{"8 initBanner ", "8 initFull ", "8 initGift ", "9 initBanner ", "9 initFull ", "9 initGift "}));
    // A regional configuration does both.
    manager.configWithRegion(true);
    // Only two operations are looked at here, enough to show that both floor refreshes ran; the
    // regional call passes the remote flag on, as the request to key 0 shows.
    EXPECT_EQ(asked({"checkFloorInitRemote", "initFull"}),
              (Strings{"0 checkFloorInitRemote ", "8 initFull ", "9 initFull "}));
}

}  // namespace
