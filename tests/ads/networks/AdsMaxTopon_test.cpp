// The inert MAX and TopOn adapters: every load answers AD_LOAD_FAIL once to a given callback, every
// show answers false, none ever enables itself, so the ad manager skips them; AdsMaxMy builds its two
// placements once per process and asks the MAX bridge to initialise 2 s later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/bridge/AdsMaxMyAndroid.h"
#include "ads/bridge/AdsMaxMyBridge.h"
#include "ads/networks/AdsMax.h"
#include "ads/networks/AdsMaxMy.h"
#include "ads/networks/AdsToponMe.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsMax;
using mygame::sdk::AdsMaxMy;
using mygame::sdk::AdsToponMe;

// Members are built in declaration order and destroyed in reverse, so the world must stay ahead of
// the references below it: their initialisers create game objects, which belong to the running
// world. The adapters are held by reference, owned by the engine, and valid only while this struct
// lives.
struct NetworksWorld {
    testing_support::ScriptedJava java;  // first: it outlives the engine
    testing_support::TestWorld world;
    mygame::sdk::AdsProcessCB& queue =
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    AdsMaxMy& maxMy = engine::GameObject::create("AdsMaxMy").addComponent<AdsMaxMy>();
    AdsMax& max = engine::GameObject::create("AdsMax").addComponent<AdsMax>();
    AdsToponMe& topon = engine::GameObject::create("AdsToponMe").addComponent<AdsToponMe>();
};

// An operation of one adapter: what it answers (false for a load), called with `cb`.
struct Operation {
    // Shown as the trace when an expectation inside the loop fails, since all the rows share the
    // same checks.
    const char* name;
    // The world comes in as a parameter, so a row captures nothing and the same row can run
    // against whichever world the test holds.
    std::function<bool(NetworksWorld&, AdCallBack)> run;
};

// A try-load on a record holding the pending callback `cb`; checks that the record no longer holds it.
template <class Record, class TryLoad>
std::function<bool(NetworksWorld&, AdCallBack)> onRecord(TryLoad tryLoad) {
    // Captures tryLoad by copy, because the returned function is called from the table long after
    // onRecord has returned.
    return [tryLoad](NetworksWorld& w, AdCallBack cb) {
        // The record lives on the stack and dies when this call returns, while the caller then
        // runs 3 s of frames. A try-load that kept the pointer for a later answer would use a dead
        // record, so it has to finish with it before returning.
        Record record;
        record.placement = "rec_default";
        record.getPlacement = "rec_asked";
        record.cbLoad = cb;
        tryLoad(w, &record);
        // Checked straight after the call with no frame in between, so the callback must be taken
        // off synchronously. When the row is run with a null callback, the field was empty from
        // the start and this holds trivially.
        EXPECT_FALSE(record.cbLoad) << "the load callback is taken off the record";
        tryLoad(w, nullptr);  // no record: nothing to answer, nothing breaks
        return false;
    };
}

// Loads and shows refuse in different ways, hence two tables: a load reports AD_LOAD_FAIL through
// its callback, while a show reports through its return value and leaves the callback untouched.
TEST(MaxAndTopon, EveryLoadAnswersFailOnceAndEveryShowFalse) {
    NetworksWorld w;
    // Builds the MaxMy placements for openad_default and full_default first, so its loads are
    // refused even with a record to work on, not merely because the placement is missing.
    w.maxMy.InitAds();
    w.world.step();
    using B = AdPlacementBanner;
    using F = AdPlacementFull;
    // showBanner sits among the loads because it answers AD_LOAD_FAIL to its callback as they do;
    // unlike them it passes on its own return value. The plain loads return nothing, so their rows
    // supply false to satisfy the shared check.
    const Operation loads[] = {
        // AdsMaxMy
        {"maxMy.loadOpenAd", [](NetworksWorld& w, AdCallBack cb) { w.maxMy.loadOpenAd("openad_default", cb); return false; }},
        {"maxMy.tryLoadOpenAd", onRecord<F>([](NetworksWorld& w, F* r) { w.maxMy.tryLoadOpenAd(r); })},
        {"maxMy.loadBanner", [](NetworksWorld& w, AdCallBack cb) { w.maxMy.loadBanner("bn_default", cb); return false; }},
        {"maxMy.tryLoadBanner", onRecord<B>([](NetworksWorld& w, B* r) { w.maxMy.tryLoadBanner(r); })},
        {"maxMy.showBanner", [](NetworksWorld& w, AdCallBack cb) { return w.maxMy.showBanner("bn_default", 0, 320, 50, cb, 0.0f, false); }},
        {"maxMy.loadNativeFull", [](NetworksWorld& w, AdCallBack cb) { w.maxMy.loadNativeFull("full_default", cb); return false; }},
        {"maxMy.tryLoadNativeFull", onRecord<F>([](NetworksWorld& w, F* r) { w.maxMy.tryLoadNativeFull(r); })},
        {"maxMy.loadFull", [](NetworksWorld& w, AdCallBack cb) { w.maxMy.loadFull("full_default", cb); return false; }},
        {"maxMy.tryLoadFull", onRecord<F>([](NetworksWorld& w, F* r) { w.maxMy.tryLoadFull(r); })},
        {"maxMy.loadGift", [](NetworksWorld& w, AdCallBack cb) { w.maxMy.loadGift("gift_default", cb); return false; }},
        {"maxMy.tryloadGift", onRecord<F>([](NetworksWorld& w, F* r) { w.maxMy.tryloadGift(r); })},
        // AdsMax
        {"max.loadBanner", [](NetworksWorld& w, AdCallBack cb) { w.max.loadBanner("bn_default", cb); return false; }},
        {"max.tryLoadBanner", onRecord<B>([](NetworksWorld& w, B* r) { w.max.tryLoadBanner(r); })},
        {"max.showBanner", [](NetworksWorld& w, AdCallBack cb) { return w.max.showBanner("bn_home", 0, 320, 50, cb, 0.0f, false); }},
        {"max.loadFull", [](NetworksWorld& w, AdCallBack cb) { w.max.loadFull("full_default", cb); return false; }},
        {"max.tryLoadFull", onRecord<F>([](NetworksWorld& w, F* r) { w.max.tryLoadFull(r); })},
        {"max.loadGift", [](NetworksWorld& w, AdCallBack cb) { w.max.loadGift("gift_default", cb); return false; }},
        {"max.tryloadGift", onRecord<F>([](NetworksWorld& w, F* r) { w.max.tryloadGift(r); })},
        {"max.loadOpenAd (base)", [](NetworksWorld& w, AdCallBack cb) { w.max.loadOpenAd("openad_default", cb); return false; }},
        // AdsToponMe
        {"topon.loadBanner", [](NetworksWorld& w, AdCallBack cb) { w.topon.loadBanner("bn_default", cb); return false; }},
        {"topon.tryLoadBanner", onRecord<B>([](NetworksWorld& w, B* r) { w.topon.tryLoadBanner(r); })},
        {"topon.showBanner", [](NetworksWorld& w, AdCallBack cb) { return w.topon.showBanner("bn_default", 0, 320, 50, cb, 0.0f, false); }},
        {"topon.loadFull", [](NetworksWorld& w, AdCallBack cb) { w.topon.loadFull("full_default", cb); return false; }},
        {"topon.tryLoadFull", onRecord<F>([](NetworksWorld& w, F* r) { w.topon.tryLoadFull(r); })},
        {"topon.loadGift", [](NetworksWorld& w, AdCallBack cb) { w.topon.loadGift("gift_default", cb); return false; }},
        {"topon.tryloadGift", onRecord<F>([](NetworksWorld& w, F* r) { w.topon.tryloadGift(r); })},
    };
    // One world serves all the rows, so each operation also runs after the refusals of the rows
    // before it, and a state left behind by one of them would show up here.
    for (const Operation& op : loads) {
        SCOPED_TRACE(op.name);
        // A fresh list for each row, captured by reference. The 3 s of frames run inside the same
        // iteration, so an answer that comes late within that time still finds the list alive and
        // is counted.
        std::vector<AD_State> got;
        EXPECT_FALSE(op.run(w, [&got](AD_State s) { got.push_back(s); }));
        w.world.advance(3.0);  // nothing arrives later either
        // Comparing the whole list checks the state and the count together: an empty list, a
        // second AD_LOAD_FAIL or a different state would each fail.
        EXPECT_EQ(got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_FALSE(op.run(w, nullptr));  // no callback: nothing to answer
    }

    // showSplashAds takes no callback, so its row ignores the one given. It is asked twice through
    // ||: the second call runs because the first gave false, and the row gives false only if both
    // did.
    const Operation shows[] = {
        {"maxMy.showOpenAd", [](NetworksWorld& w, AdCallBack cb) { return w.maxMy.showOpenAd("openad_default", false, false, cb); }},
        {"maxMy.showNativeFull",
         [](NetworksWorld& w, AdCallBack cb) { return w.maxMy.showNativeFull("full_default", false, false, 5, 0, false, cb); }},
        {"maxMy.showFull", [](NetworksWorld& w, AdCallBack cb) { return w.maxMy.showFull("full_default", false, 0.0f, cb); }},
        {"maxMy.showGift", [](NetworksWorld& w, AdCallBack cb) { return w.maxMy.showGift("gift_default", 0.0f, cb); }},
        {"max.showFull", [](NetworksWorld& w, AdCallBack cb) { return w.max.showFull("full_default", false, 0.0f, cb); }},
        {"max.showGift", [](NetworksWorld& w, AdCallBack cb) { return w.max.showGift("gift_default", 0.0f, cb); }},
        {"topon.showFull", [](NetworksWorld& w, AdCallBack cb) { return w.topon.showFull("full_default", false, 0.0f, cb); }},
        {"topon.showGift", [](NetworksWorld& w, AdCallBack cb) { return w.topon.showGift("gift_default", 0.0f, cb); }},
        {"topon.showSplashAds", [](NetworksWorld& w, AdCallBack) { return w.topon.showSplashAds() || w.topon.showSplashAds(); }},
    };
    for (const Operation& op : shows) {
        SCOPED_TRACE(op.name);
        std::vector<AD_State> got;
        EXPECT_FALSE(op.run(w, [&got](AD_State s) { got.push_back(s); }));
        w.world.advance(3.0);
        // A refused show stays silent on its callback even 3 s later, so a caller has to act on
        // the false it gets back and must not wait for a state.
        EXPECT_TRUE(got.empty());
    }

    // Goes through the base class pointer, as a caller that treats the networks alike would. This
    // runs after the loads and shows above, so it also proves that none of them enabled an adapter
    // or left an ad marked as loaded.
    for (AdsBase* ads : std::vector<AdsBase*>{&w.maxMy, &w.max, &w.topon}) {
        SCOPED_TRACE(ads->getname());
        EXPECT_FALSE(ads->isEnable);
        // Each lookup gets names of other ad kinds too, such as a gift name for a full-screen
        // query; the answer must be 0 for an unknown name as well as for a known one.
        for (const char* name : {"full_default", "full_splash", "gift_default", "openad_default"}) {
            EXPECT_EQ(ads->getFullLoaded(name), 0);
            EXPECT_EQ(ads->getGiftLoaded(name), 0);
            EXPECT_EQ(ads->getOpenAdLoaded(name), 0);
            EXPECT_EQ(ads->getNativeFullLoaded(name), 0);
        }
    }
    // The name is not the network label: this adapter is called adsmaxMy here, yet it reports max
    // in fullAdNetwork and giftAdNetwork after InitAds.
    EXPECT_EQ(w.maxMy.getname(), "adsmaxMy");
    EXPECT_EQ(w.max.getname(), "max");
    EXPECT_EQ(w.topon.getname(), "topon");
}

// InitAds is not called here, so the flags must be stored even when the adapter has no placements
// built. The callbacks are null, so the recorded flag is the one visible effect looked at.
TEST(MaxAndTopon, ShowsRecordTheSecondLineFlagBeforeAnsweringFalse) {
    NetworksWorld w;
    // True comes first and false second on the same adapters. The first round fails if the flag is
    // never stored, the second if it is set once and not overwritten.
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        EXPECT_FALSE(w.maxMy.showFull("full_default", flag, 0.0f, nullptr));
        EXPECT_FALSE(w.maxMy.showOpenAd("full_splash", flag, false, nullptr));
        // The second-line flag is the third argument here, whereas showFull and showOpenAd take it
        // second; swapping the two booleans would compile and leave isFullNt2 wrong.
        EXPECT_FALSE(w.maxMy.showNativeFull("full_default", false, flag, 5, 0, false, nullptr));
        EXPECT_FALSE(w.max.showFull("full_default", flag, 0.0f, nullptr));
        EXPECT_FALSE(w.topon.showFull("full_default", flag, 0.0f, nullptr));
        EXPECT_EQ(w.maxMy.isFull2, flag);
        EXPECT_EQ(w.maxMy.isOpenAd2, flag);
        EXPECT_EQ(w.maxMy.isFullNt2, flag);
        EXPECT_EQ(w.max.isFull2, flag);
        EXPECT_EQ(w.topon.isFull2, flag);
    }
}

TEST(MaxAndTopon, RefusalsWriteTheirLinesOnlyWhenThereIsSomethingToAnswer) {
    struct Row {
        const char* name;
        std::function<void(NetworksWorld&, AdCallBack)> run;
        const char* line;  // the exact line written with a callback
    };
    // The two names differ on purpose, so the expected line shows which one is printed: the AdsMax
    // banner line carries bn_home, the value of getPlacement, and not bn_default.
    auto onBanner = [](auto tryLoad) {
        return [tryLoad](NetworksWorld& w, AdCallBack cb) {
            AdPlacementBanner record;
            record.placement = "bn_default";
            record.getPlacement = "bn_home";
            record.cbLoad = cb;
            tryLoad(w, record);
        };
    };
    // With placement openad_default and getPlacement full_splash, the open-ad line prints both as
    // full_splash-openad_default, asked name first, while the native full line prints
    // openad_default alone.
    auto onFull = [](auto tryLoad) {
        return [tryLoad](NetworksWorld& w, AdCallBack cb) {
            AdPlacementFull record;
            record.placement = "openad_default";
            record.getPlacement = "full_splash";
            record.cbLoad = cb;
            tryLoad(w, record);
        };
    };
    // The showBanner rows of AdsMax and AdsToponMe expect the very line of tryLoadBanner, so a log
    // reader cannot tell from it which of the two was called.
    const Row rows[] = {
        {"max.loadBanner", [](NetworksWorld& w, AdCallBack cb) { w.max.loadBanner("bn_home", cb); },
         "mysdk: ads max6 bn loadBanner not enable"},
        {"max.showBanner", [](NetworksWorld& w, AdCallBack cb) { w.max.showBanner("bn_home", 0, 320, 50, cb, 0.0f, false); },
         "mysdk: ads bn bn_home max6 tryLoadBanner not enable"},
        {"max.tryLoadBanner", onBanner([](NetworksWorld& w, AdPlacementBanner& r) { w.max.tryLoadBanner(&r); }),
         "mysdk: ads bn bn_home max6 tryLoadBanner not enable"},
        {"max.tryLoadFull", onFull([](NetworksWorld& w, AdPlacementFull& r) { w.max.tryLoadFull(&r); }),
         "mysdk: ads max6 full tryLoadFull not enable"},
        {"max.tryloadGift", onFull([](NetworksWorld& w, AdPlacementFull& r) { w.max.tryloadGift(&r); }),
         "mysdk: ads max6 gift tryLoadgift not enable"},
        {"topon.showBanner",
         [](NetworksWorld& w, AdCallBack cb) { w.topon.showBanner("bn_home", 0, 320, 50, cb, 0.0f, false); },
         "mysdk: ads bn Topon tryLoadBanner not enable"},
        {"topon.tryLoadBanner", onBanner([](NetworksWorld& w, AdPlacementBanner& r) { w.topon.tryLoadBanner(&r); }),
         "mysdk: ads bn Topon tryLoadBanner not enable"},
        {"maxMy.tryLoadOpenAd", onFull([](NetworksWorld& w, AdPlacementFull& r) { w.maxMy.tryLoadOpenAd(&r); }),
         "mysdk: ads full openad full_splash-openad_default maxmy tryLoadOpenAd not enable"},
        {"maxMy.tryLoadNativeFull", onFull([](NetworksWorld& w, AdPlacementFull& r) { w.maxMy.tryLoadNativeFull(&r); }),
         "mysdk: ads full openad_default nt maxmy tryLoadNativeFull not enable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row starts with its own log, so a line shared by two rows, such as
        // the max6 banner one, is counted for the row that wrote it.
        NetworksWorld w;
        row.run(w, [](AD_State) {});
        // containing finds the lines that hold this text, and comparing with a list of one demands
        // a single line equal to it. A repeated line, or one with extra words around the text,
        // fails.
        EXPECT_EQ(w.world.log().containing(row.line), std::vector<std::string>{row.line});
    }
    // Without a callback, these write nothing.
    NetworksWorld w;
    w.max.loadBanner("bn_home", nullptr);
    w.max.showBanner("bn_home", 0, 320, 50, nullptr, 0.0f, false);
    w.topon.showBanner("bn_home", 0, 320, 50, nullptr, 0.0f, false);
    // A default record has no load callback, so this reaches the same silent path as the null
    // callbacks above, but through a record that does exist.
    AdPlacementFull empty;
    w.maxMy.tryLoadNativeFull(&empty);
    // All the lines in the table end in this fragment, so a single search covers the four calls.
    EXPECT_FALSE(w.world.log().contains("not enable"));
}

// getAdsType looks for known names inside the text, in a fixed order, and falls back to 6 when
// none is found. "IronSource via Pangle" holds two known names and gives 3, not 47, so reordering
// the checks can change results.
TEST(MaxAndTopon, NetworkNamesTurnIntoNetworkNumbers) {
    struct Row {
        const char* name;
        int number;
    };
    const Row rows[] = {
        {"Google AdMob", 0},
        {"Mediated by Google AdMob Native", 0},
        {"Google Ad Manager", 43},  // does not contain "Google AdMob"
        {"Facebook", 1},
        {AdsMax::kEngineAdsNetworkName, 2},
        {"AdColony", 40},
        {"Chartboost", 41},
        {"Fyber", 42},
        {"InMobis", 44},
        {"IronSource", 3},
        {"IronSource via Pangle", 3},  // the earlier row wins
        {"Mintegral", 45},
        {"Tapjoy", 46},
        {"Pangle", 47},
        {"AppLovin", 6},     // the MAX exchange itself
        {"google admob", 6}, // case-sensitive
        {"", 6},
    };
    // The quotes in the failure message keep the empty name visible.
    for (const Row& row : rows) EXPECT_EQ(AdsMax::getAdsType(row.name), row.number) << '"' << row.name << '"';
}

TEST(MaxAndTopon, AdsMaxMyBuildsItsPlacementsOncePerProcessAndStartsTheBridgeTwoSecondsLater) {
    // The ids come as one string split at semicolons, so this one must yield a list of two, and
    // the native full string below, with no semicolon, a list of one.
    const std::string openIds = "ca-app-pub-1/open1;ca-app-pub-1/open2";
    const std::string fullIds = "ca-app-pub-1/ntfull1";
    // The second round repeats everything in a new world. It fails if the once-per-process guard
    // or the old placements outlive the first world, since InitAds would then build nothing.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);  // each world is a new process
        NetworksWorld w;
        // Both id strings have to be set before InitAds, which reads them while building the
        // placements; later changes have no effect, as shown further down.
        w.maxMy.nativeId = openIds;
        w.maxMy.nativeFullId = fullIds;
        // Before InitAds there is no open-ad record at all.
        EXPECT_EQ(w.maxMy.getOpenAdLoaded("full_splash"), 0);
        EXPECT_TRUE(w.world.log().contains("mysdk: ads full openad full_splash maxmy getOpenAdLoaded not pl"));

        auto& bridge = engine::GameObject::create("bridge").addComponent<mygame::sdk::AdsMaxMyBridge>();
        ASSERT_NE(bridge.adsMaxIF, nullptr);
        // Drops the Java calls recorded up to here, so the count of Initialize calls below starts
        // at InitAds and leaves out whatever creating the bridge caused.
        w.java.clearCalls();
        w.maxMy.InitAds();
        // These are assertions that stop the test, because the lines after them dereference the
        // records and index into their lists.
        ASSERT_EQ(w.maxMy.dicPLOpenAd.size(), 1u);
        ASSERT_EQ(w.maxMy.dicPLNtFull.size(), 1u);
        const AdPlacementFull* open = w.maxMy.dicPLOpenAd.find("openad_default");
        const AdPlacementFull* full = w.maxMy.dicPLNtFull.find("full_default");
        ASSERT_TRUE(open && full);
        ASSERT_EQ(open->adECPM.list.size(), 2u);
        // The second entry is checked, not the first, to prove that the split keeps the order and
        // cuts the separator off.
        EXPECT_EQ(open->adECPM.list[1].adsId, "ca-app-pub-1/open2");
        EXPECT_EQ(open->adECPM.idxHighPriority, -1);
        ASSERT_EQ(full->adECPM.list.size(), 1u);
        EXPECT_EQ(full->adECPM.list[0].adsId, fullIds);
        EXPECT_EQ(w.maxMy.fullAdNetwork, "max");
        EXPECT_EQ(w.maxMy.giftAdNetwork, "max");
        // InitAds builds the placements but leaves the adapter disabled, which is what keeps it
        // out of the manager's lookups.
        EXPECT_FALSE(w.maxMy.isEnable);
        EXPECT_TRUE(w.world.log().contains("mysdk: ads full maxmy openad=" + openIds));
        EXPECT_TRUE(w.world.log().contains("mysdk: ads full maxmy full nt=" + fullIds));

        // The name becomes "openad_splash", which is missing; the fall-back never loads.
        EXPECT_EQ(w.maxMy.getOpenAdLoaded("full_splash"), 0);
        // The result is 0 both before and after InitAds, so the log line tells the two paths
        // apart: "not pl" when there is no record to fall back on, "=False" when a record exists
        // but holds no ad.
        EXPECT_TRUE(w.world.log().contains("mysdk: ads full openad full_splash maxmy getOpenAdLoaded=False"));

        // A second InitAds in the same process does nothing, not even re-reading the ids.
        w.world.log().clear();
        // Holds a single id, so a rebuild would shrink the list from 2 to 1.
        w.maxMy.nativeId = "ca-app-pub-1/other";
        w.maxMy.InitAds();
        EXPECT_EQ(w.maxMy.dicPLOpenAd.find("openad_default")->adECPM.list.size(), 2u);
        EXPECT_FALSE(w.world.log().contains("maxmy openad="));

        // Counts plain method calls named Initialize without arguments, and ignores other kinds of
        // Java traffic.
        auto initializes = [&] {
            size_t n = 0;
            for (const auto& c : w.java.calls())
                if (c.kind == testing_support::JavaCallKind::Call && c.member == "Initialize" && c.args.empty()) ++n;
            return n;
        };
        // No time passed between the two InitAds calls, so a start queued by the second would fall
        // due with the first. The steps reach 1.9 s, 2.1 s and 5.1 s, with counts of 0, 1 and 1; a
        // duplicate would show as 2 at 2.1 s.
        w.world.advance(1.9);
        EXPECT_EQ(initializes(), 0u);
        w.world.advance(0.2);
        EXPECT_EQ(initializes(), 1u);  // once, from the first InitAds
        w.world.advance(3.0);
        EXPECT_EQ(initializes(), 1u);
    }
}

TEST(MaxAndTopon, AdsMaxMyWithoutABridgeSkipsTheQueuedStart) {
    NetworksWorld w;
    w.maxMy.InitAds();
    // Runs past the 2 s delay, so the queued start has come due and found no bridge. It must make
    // no Java call and must also leave the queue, or pendingCount would stay above 0.
    w.world.advance(2.5);
    EXPECT_TRUE(w.java.calls().empty());
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
}

TEST(MaxAndTopon, ToponKeysAreSettingsWithPlaceholderDefaultsAndNeverLogged) {
    NetworksWorld w;
    // Read before anything is stored under the two settings, so these are the defaults.
    const std::string key = w.topon.appkey();
    const std::string splash = w.topon.splashAdId();
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(splash.size(), 14u);

    auto& prefs = mygame::sdk::PlayerPrefsBase::Instance();
    prefs.setString(AdsToponMe::kAppKeySetting, "f00df00df00df00df00df00df00df00d");
    prefs.setString(AdsToponMe::kSplashIdSetting, "b62b41c2b1e8a0");
    // The same adapter returns the new values right after they are stored, with no InitAds in
    // between, so the settings are read when asked for and not kept from the earlier calls.
    EXPECT_EQ(w.topon.appkey(), "f00df00df00df00df00df00df00df00d");
    EXPECT_EQ(w.topon.splashAdId(), "b62b41c2b1e8a0");
    // Runs the start-up, splash and banner paths with the stored values in place, then a frame, so
    // that the log has had its chance to receive them.
    w.topon.InitAds();
    w.topon.showSplashAds();
    w.topon.loadSplashAds();
    w.topon.showBanner("bn_default", 0, 320, 50, [](AD_State) {}, 0.0f, false);
    w.world.step();
    // Covers the defaults as well as the stored values. The short f00df00d is a piece of the
    // stored key, so a line with a shortened key is caught too.
    for (const std::string& secret : {key, splash, std::string("f00df00d"), std::string("b62b41c2b1e8a0")})
        EXPECT_FALSE(w.world.log().contains(secret)) << secret;
}

TEST(MaxAndTopon, TheAdManagerRegistersThemButItsLookupsSkipThem) {
    testing_support::ScriptedJava java;
    testing_support::TestWorld world;
    // Makes the local time follow the test clock. The answer holds the world by reference, and
    // java outlives the world, so getTimeLocal must not be asked for once the world is gone.
    java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [&world](const testing_support::JavaCall&) {
        return android::JavaValue(world.clock().utcMillis());
    });
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    AdsMaxMy& maxMy = engine::GameObject::create("AdsMaxMy").addComponent<AdsMaxMy>();
    AdsMax& max = engine::GameObject::create("AdsMax").addComponent<AdsMax>();
    AdsMax& maxLow = engine::GameObject::create("AdsMaxLow").addComponent<AdsMax>();
    // Two AdsMax components share one class, so the second needs its own adsType to be registered
    // under key 11 and not collide with the first at 6.
    maxLow.adsType = 11;
    AdsToponMe& topon = engine::GameObject::create("AdsToponMe").addComponent<AdsToponMe>();
    engine::GameObject& object = engine::GameObject::create("AdsHelper");
    // Stays inactive while the four adapter pointers are filled in, since the manager reads them
    // when it initialises the networks on its first active frame.
    object.setActive(false);
    auto& manager = object.addComponent<mygame::sdk::AdsHelper>();
    manager.adsApplovinMax = &max;
    manager.adsApplovinMaxMy = &maxMy;
    manager.adsApplovinMaxLow = &maxLow;
    manager.adsToponMe = &topon;
    object.setActive(true);
    world.advance(1.0);  // the first frame initialises the networks

    std::vector<int> keys;
    for (const auto& entry : manager.listAds) keys.push_back(entry.key);
    // The order counts as well as the content: max, maxMy, maxLow, then topon. Key 61 is absent,
    // because it is an alias for slot 60 and not an entry of its own.
    EXPECT_EQ(keys, (std::vector<int>{6, 60, 11, 12}));
    EXPECT_TRUE(world.log().contains("mysdk: ads helper init ads"));
    EXPECT_TRUE(maxMy.dicPLOpenAd.contains("openad_default"));  // its InitAds ran
    // Registration alone does not make an adapter reachable: all four are in the list, but none is
    // enabled, so each lookup gives null.
    for (int key : {6, 60, 61, 11, 12}) EXPECT_EQ(manager.getAdsFromId(key), nullptr) << key;
    EXPECT_FALSE(manager.showOpenAds());  // key 12 registered, showSplashAds false

    // The pseudo-keys 60 (MAX native full screen) and 61 (MAX open ad) reach slot 60 only once it is
    // enabled; even then it holds nothing and shows nothing.
    manager.currConfig->full2TypeShow = 1;
    manager.currConfig->full2StepShowCircle = {60, 61};
    manager.currConfig->full2StepShowRe = {61};
    // Both lists name only 60 and 61, so nothing else could be picked. This is the result with
    // slot 60 still disabled; the same call is repeated at the end with it enabled.
    EXPECT_EQ(manager.full2WillShow("full_2_default", 1), "");
    // Set by hand, because the adapter never does this itself; it opens the lookup without giving
    // the adapter an ad.
    maxMy.isEnable = true;
    for (int key : {60, 61}) {
        SCOPED_TRACE(key);
        AdsBase* ads = manager.getAdsFromId(key);
        // Both keys must lead to the same object, and the test stops here if they do not, because
        // the pointer is used right after.
        ASSERT_EQ(ads, &maxMy);
        EXPECT_EQ(ads->getNativeFullLoaded("full_2_default"), 0);
        EXPECT_EQ(ads->getOpenAdLoaded("full_2_default"), 0);
        EXPECT_FALSE(ads->showNativeFull("full_2_default", false, true, 5, 0, false, nullptr));
        EXPECT_FALSE(ads->showOpenAd("full_2_default", true, false, nullptr));
    }
    EXPECT_EQ(manager.full2WillShow("full_2_default", 1), "");
}

}  // namespace
