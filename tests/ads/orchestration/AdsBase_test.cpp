// The adapter base: lookups and their fall-backs, loaded answers, default answers of the virtual
// operations, unit ids in the settings store and the reload after a close.
#include "ads/orchestration/AdsBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdPlacementNative;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsProcessCB;
using testing_support::RecordingAdsHelper;

// An adapter that provides only what it must, so that everything else is the base's.
class BareAdapter : public AdsBase {
public:
    // The base chooses the ids in use after this constructor has run, from these built-in values
    // and the stored ones under the network key, so both the key and the ids must be set here.
    explicit BareAdapter(int32_t key = 0) {
        adsType = key;
        android_app_id = "app-android";
        android_bn_id = "bn-android";
        android_bncl_id = "bncl-android";
        android_native_id = "nt-android";
        android_native_full_id = "ntfull-android";
        android_full_id = "full-android";
        android_gift_id = "gift-android";
    }
    std::string getname() const override { return "bare"; }
    void tryLoadBanner(AdPlacementBanner*) override {}
    void loadBanner(std::string, AdCallBack) override {}
    bool showBanner(std::string, int, int, int, AdCallBack, float, bool) override { return false; }
    void hideBanner() override {}
    void destroyBanner() override {}
    void clearCurrFull(std::string) override {}
    void tryLoadFull(AdPlacementFull*) override {}
    void loadFull(std::string, AdCallBack) override {}
    bool showFull(std::string, bool, float, AdCallBack) override { return false; }
    void clearCurrGift(std::string) override {}
    void tryloadGift(AdPlacementFull*) override {}
    void loadGift(std::string, AdCallBack) override {}
    bool showGift(std::string, float, AdCallBack) override { return false; }
    void InitAds() override {}
    // Notes what the base had already prepared when it called this hook: the gift id as it was
    // then, and an enable flag that would end up false if the base reset it afterwards.
    void AdsAwake() override {
        ++awakeCalls;
        giftIdAtAwake = giftId;
        isEnable = true;
    }

    int awakeCalls = 0;
    std::string giftIdAtAwake;
};

// Each call makes a new object with its own adapter, so a test can set an adapter with empty
// tables beside a filled one. The engine object owns the component and callers only borrow the
// reference.
BareAdapter& makeAdapter(int32_t key = 0) { return engine::GameObject::create("ads").addComponent<BareAdapter>(key); }

class AdsBaseLookupTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    // Declared after the world because members are built in order and the adapter's creation
    // already uses the world's settings store.
    BareAdapter& ads = makeAdapter();

    // Every table gets its default record, and several get a named one, so a lookup can either hit
    // or fall back. The two full_2_default records are the separate fall-back for names starting
    // with full_2_.
    void SetUp() override {
        for (const char* n : {"openad_default", "openad_main", "openad_openad_x"}) ads.dicPLOpenAd.add(n);
        for (const char* n : {"bn_default", "bn_home"}) ads.dicPLBanner.add(n);
        ads.dicPLCl.add("cl_default");
        for (const char* n : {"rect_default", "rect_x"}) ads.dicPLRect.add(n);
        ads.dicPLBnNt.add("bn_default");
        for (const char* n : {"nt_default", "nt_main"}) ads.dicPLNative.add(n);
        ads.dicPLNativeCl.add("cl_default");
        for (const char* n : {"full_default", "full_2_default", "full_main"}) ads.dicPLNtFull.add(n);
        ads.dicPLMultiNtFull.add("full_default");
        for (const char* n : {"full_default", "full_2_default", "full_splash"}) ads.dicPLFull.add(n);
        for (const char* n : {"gift_default", "gift_skill"}) ads.dicPLGift.add(n);
    }
};

// Wraps one lookup call. Returning the common base pointer lets getters for different record types
// share a single table of cases.
struct Lookup {
    const char* what;
    std::function<mygame::sdk::AdPlacementBase*(AdsBase&)> find;
    const char* record;        // the record's own name; "" for none
    const char* getPlacement;  // the name it then reports under
};

// A fall-back record reports under the name asked for, so bn_other is served by bn_default but
// keeps its own name. App-open lookups turn every full_ into openad_, hence full_full_x finds
// openad_openad_x. Native full lookups add a missing full_ prefix, so 2_x becomes full_2_x and
// reaches full_2_default, while getPlFull takes 2_x as it stands and ends at full_default. Banner
// type 0 uses the banner table, 1 the collapsible one, and other values, -1 included, the
// rectangle one.
const std::vector<Lookup>& lookups() {
    static const std::vector<Lookup> cases = {
        {"open full_resume", [](AdsBase& a) { return a.getPlOpenAd("full_resume"); }, "openad_default", "full_resume"},
        {"open full_main", [](AdsBase& a) { return a.getPlOpenAd("full_main"); }, "openad_main", "openad_main"},
        {"open main", [](AdsBase& a) { return a.getPlOpenAd("main"); }, "openad_main", "openad_main"},
        {"open openad_main", [](AdsBase& a) { return a.getPlOpenAd("openad_main"); }, "openad_main", "openad_main"},
        {"open full_full_x", [](AdsBase& a) { return a.getPlOpenAd("full_full_x"); }, "openad_openad_x",
         "openad_openad_x"},
        {"banner 0 own", [](AdsBase& a) { return a.getPlBanner("bn_home", 0); }, "bn_home", "bn_home"},
        {"banner 0 other", [](AdsBase& a) { return a.getPlBanner("bn_other", 0); }, "bn_default", "bn_other"},
        {"banner 1", [](AdsBase& a) { return a.getPlBanner("bn_home", 1); }, "cl_default", "bn_home"},
        {"banner 2", [](AdsBase& a) { return a.getPlBanner("rect_x", 2); }, "rect_x", "rect_x"},
        {"banner 7", [](AdsBase& a) { return a.getPlBanner("rect_x", 7); }, "rect_x", "rect_x"},
        {"banner -1", [](AdsBase& a) { return a.getPlBanner("bn_home", -1); }, "rect_default", "bn_home"},
        {"bnnt", [](AdsBase& a) { return a.getPlBnNt("bn_home"); }, "bn_default", "bn_home"},
        {"nt own", [](AdsBase& a) { return a.getPlNt("nt_main"); }, "nt_main", "nt_main"},
        {"nt other", [](AdsBase& a) { return a.getPlNt("nt_x"); }, "nt_default", "nt_x"},
        {"ntcl", [](AdsBase& a) { return a.getPlNtCl("cl_x"); }, "cl_default", "cl_x"},
        {"ntfull main", [](AdsBase& a) { return a.getPlNtFull("main", false); }, "full_main", "full_main"},
        {"ntfull full_2_x", [](AdsBase& a) { return a.getPlNtFull("full_2_x", false); }, "full_2_default", "full_2_x"},
        {"ntfull 2_x", [](AdsBase& a) { return a.getPlNtFull("2_x", false); }, "full_2_default", "full_2_x"},
        {"ntfull x", [](AdsBase& a) { return a.getPlNtFull("x", false); }, "full_default", "full_x"},
        {"multi full_2_x", [](AdsBase& a) { return a.getPlMultiNtFull("full_2_x", false); }, "full_default",
         "full_2_x"},
        {"multi main", [](AdsBase& a) { return a.getPlMultiNtFull("main", false); }, "full_default", "full_main"},
        {"full full_2_x", [](AdsBase& a) { return a.getPlFull("full_2_x", false); }, "full_2_default", "full_2_x"},
        {"full full_x", [](AdsBase& a) { return a.getPlFull("full_x", false); }, "full_default", "full_x"},
        {"full main", [](AdsBase& a) { return a.getPlFull("main", false); }, "full_default", "main"},
        {"full 2_x", [](AdsBase& a) { return a.getPlFull("2_x", false); }, "full_default", "2_x"},
        {"full splash", [](AdsBase& a) { return a.getPlFull("full_splash", false); }, "full_splash", "full_splash"},
        {"gift own", [](AdsBase& a) { return a.getPlGift("gift_skill"); }, "gift_skill", "gift_skill"},
        {"gift other", [](AdsBase& a) { return a.getPlGift("gift_x"); }, "gift_default", "gift_x"},
    };
    return cases;
}

TEST_F(AdsBaseLookupTest, NamesResolveWithTheirFallBacks) {
    for (const auto& c : lookups()) {
        SCOPED_TRACE(c.what);
        auto* record = c.find(ads);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->placement, c.record);
        // The lookup itself writes this name into the shared record, so it holds only until the
        // next lookup that lands on the same record.
        EXPECT_EQ(record->getPlacement, c.getPlacement);
    }
}

TEST_F(AdsBaseLookupTest, WithoutTheFallBackRecordTheAnswerIsNone) {
    // An adapter without any records: each lookup must answer null even for names that would match
    // exactly in the fixture's adapter.
    BareAdapter& empty = makeAdapter();
    for (const auto& c : lookups()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.find(empty), nullptr);
    }
    // full_2_default alone does not stand in for ordinary names.
    empty.dicPLFull.add("full_2_default");
    EXPECT_EQ(empty.getPlFull("full_x", true), nullptr);
    // The full_2_ fall-back does not depend on full_default, which this adapter still lacks.
    EXPECT_EQ(empty.getPlFull("full_2_x", true), empty.dicPLFull.find("full_2_default"));
}

TEST_F(AdsBaseLookupTest, AShowTakesTheLastLoadedRecordOfTheFormat) {
    ads.dicPLFull.add("full_a").isloaded = true;
    ads.dicPLFull.add("full_b").isloaded = true;
    // full_x falls back to full_default, which is not loaded, so the show search walks the whole
    // table. It renames and logs each loaded record it meets, full_a and then full_b, and the last
    // one wins.
    AdPlacementFull* found = ads.getPlFull("full_x", true);
    EXPECT_EQ(found, ads.dicPLFull.find("full_b"));
    EXPECT_EQ(ads.dicPLFull.find("full_a")->getPlacement, "full_x");
    EXPECT_EQ(ads.dicPLFull.find("full_b")->getPlacement, "full_x");
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_x-full_a adbase getPlFull for isshow"));
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_x-full_b adbase getPlFull for isshow"));
    // The loaded answer uses the same show search: full_default is not loaded, yet the answer is 1
    // because another record could be shown.
    EXPECT_EQ(ads.getFullLoaded("full_x"), 1);

    // Not for a load, and not when the record found is loaded itself.
    world.log().clear();
    // A load must get the record that belongs to the name, even while others are loaded, or it
    // would work on a record that already holds an ad.
    EXPECT_EQ(ads.getPlFull("full_x", false), ads.dicPLFull.find("full_default"));
    ads.dicPLFull.find("full_default")->isloaded = true;
    // full_a and full_b are still loaded, but the plain lookup already finds a loaded record, so
    // the search does not run and nothing is logged.
    EXPECT_EQ(ads.getPlFull("full_x", true), ads.dicPLFull.find("full_default"));
    EXPECT_FALSE(world.log().contains("for isshow"));
}

TEST_F(AdsBaseLookupTest, NothingLoadedLeavesThePlainAnswer) {
    EXPECT_EQ(ads.getPlFull("full_x", true), ads.dicPLFull.find("full_default"));
    EXPECT_EQ(ads.getFullLoaded("full_x"), 0);
    BareAdapter& other = makeAdapter();
    other.dicPLFull.add("full_a");
    // With neither an own record nor full_default, and nothing loaded, even a show gets null.
    // Callers have to expect that.
    EXPECT_EQ(other.getPlFull("full_x", true), nullptr);
    other.dicPLFull.find("full_a")->isloaded = true;
    // The show search also runs when the plain lookup found nothing, so a loaded record is enough
    // without any default.
    EXPECT_EQ(other.getPlFull("full_x", true), other.dicPLFull.find("full_a"));
}

TEST_F(AdsBaseLookupTest, NativeFullLookupsForAShowLogUnderTheirOwnNames) {
    ads.dicPLNtFull.find("full_main")->isloaded = true;
    ads.dicPLMultiNtFull.add("full_m").isloaded = true;
    // The search logs the completed name: x was turned into full_x first, so the line reads
    // full_x-full_main.
    EXPECT_EQ(ads.getPlNtFull("x", true), ads.dicPLNtFull.find("full_main"));
    EXPECT_EQ(ads.getPlMultiNtFull("y", true), ads.dicPLMultiNtFull.find("full_m"));
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_x-full_main adbase getPlNtFull for isshow"));
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_y-full_m adbase getPlMultiNtFull for isshow"));
}

TEST_F(AdsBaseLookupTest, LoadedAnswersReadTheRecordTheLookupFinds) {
    EXPECT_EQ(ads.getOpenAdLoaded("full_resume"), 0);
    EXPECT_EQ(ads.getGiftLoaded("gift_x"), 0);
    ads.dicPLOpenAd.find("openad_default")->isloaded = true;
    ads.dicPLGift.find("gift_default")->isloaded = true;
    // Reached below through 2_x, which becomes full_2_x and then falls back to this record.
    ads.dicPLNtFull.find("full_2_default")->isloaded = true;
    ads.dicPLMultiNtFull.find("full_default")->isloaded = true;
    EXPECT_EQ(ads.getOpenAdLoaded("full_resume"), 1);
    EXPECT_EQ(ads.getOpenAdLoaded("main"), 0);  // openad_main is its own record
    EXPECT_EQ(ads.getGiftLoaded("gift_x"), 1);
    EXPECT_EQ(ads.getGiftLoaded("gift_skill"), 0);  // no show-time search for rewarded ads
    EXPECT_EQ(ads.getNativeFullLoaded("2_x"), 1);
    EXPECT_EQ(ads.getMultiNtFullLoaded("anything"), 1);
    BareAdapter& empty = makeAdapter();
    // With no record to read, each answer is 0, the same as for a record that is not loaded.
    for (int answer : {empty.getOpenAdLoaded("x"), empty.getNativeFullLoaded("x"), empty.getMultiNtFullLoaded("x"),
                       empty.getFullLoaded("x"), empty.getGiftLoaded("x")})
        EXPECT_EQ(answer, 0);
}

// The insertion order matters beyond listing: it decides which record is the last loaded one when
// a show searches the table.
TEST_F(AdsBaseLookupTest, TablesKeepInsertionOrderAndOneRecordPerName) {
    AdPlacementFull& first = ads.dicPLGift.add("gift_z");
    // Adding a known name returns the existing record, so state and pointers held elsewhere stay
    // valid.
    EXPECT_EQ(&ads.dicPLGift.add("gift_z"), &first);
    std::vector<std::string> names;
    for (const auto& r : ads.dicPLGift.records()) names.push_back(r->placement);
    EXPECT_EQ(names, (std::vector<std::string>{"gift_default", "gift_skill", "gift_z"}));
}

// ---- Defaults of the virtual operations ----

TEST(AdsBaseDefaultsTest, AFormatTheAdapterLacksFailsItsLoadsOnceAndShowsNothing) {
    testing_support::TestWorld world;
    BareAdapter& ads = makeAdapter();
    // A load returns nothing, which is written as nullopt, so loads and shows fit one table and a
    // load cannot be mistaken for a show that answered false.
    struct Case {
        const char* what;
        std::function<std::optional<bool>(AdsBase&, AdCallBack)> call;
        std::vector<AD_State> states;
        std::optional<bool> answer;
    };
    const std::vector<AD_State> fail{AD_State::AD_LOAD_FAIL};
    // Three kinds of default: a load reports one AD_LOAD_FAIL; a collapsible, rectangle or native
    // banner show reports the same and returns false; the other shows return false without
    // touching the callback, so their callers must act on the return value.
    const std::vector<Case> cases = {
        {"loadOpenAd", [](AdsBase& a, AdCallBack cb) { a.loadOpenAd("openad_x", cb); return std::nullopt; }, fail, {}},
        {"loadCollapseBanner", [](AdsBase& a, AdCallBack cb) { a.loadCollapseBanner("cl_x", cb); return std::nullopt; },
         fail, {}},
        {"loadRectBanner", [](AdsBase& a, AdCallBack cb) { a.loadRectBanner("rect_x", cb); return std::nullopt; }, fail,
         {}},
        {"loadBnNt", [](AdsBase& a, AdCallBack cb) { a.loadBnNt("bn_x", cb); return std::nullopt; }, fail, {}},
        {"loadNative", [](AdsBase& a, AdCallBack cb) { a.loadNative("nt_x", nullptr, cb); return std::nullopt; }, fail,
         {}},
        {"loadNtCl", [](AdsBase& a, AdCallBack cb) { a.loadNtCl("cl_x", cb); return std::nullopt; }, fail, {}},
        {"loadNativeFull", [](AdsBase& a, AdCallBack cb) { a.loadNativeFull("full_x", cb); return std::nullopt; }, fail,
         {}},
        {"loadMultiNtFull",
         [](AdsBase& a, AdCallBack cb) { a.loadMultiNtFull("full_x", true, cb); return std::nullopt; }, fail, {}},
        {"showCollapseBanner",
         [](AdsBase& a, AdCallBack cb) { return a.showCollapseBanner("cl_x", 1, 320, 50, 0.0f, cb); }, fail, false},
        {"showRectBanner",
         [](AdsBase& a, AdCallBack cb) { return a.showRectBanner("rect_x", 1, 300.0f, 250, 0.0f, 0.0f, cb); }, fail,
         false},
        {"showBnNt", [](AdsBase& a, AdCallBack cb) { return a.showBnNt("bn_x", 1, 320, 50, cb, 0.0f); }, fail, false},
        {"showOpenAd", [](AdsBase& a, AdCallBack cb) { return a.showOpenAd("openad_x", false, false, cb); }, {}, false},
        {"showNative", [](AdsBase& a, AdCallBack cb) { return a.showNative("nt_x", nullptr, false, cb); }, {}, false},
        {"showNtCl", [](AdsBase& a, AdCallBack cb) { return a.showNtCl("cl_x", 1, 320, 0.0f, false, cb); }, {}, false},
        {"showNativeFull",
         [](AdsBase& a, AdCallBack cb) { return a.showNativeFull("full_x", false, false, 5, 0, true, cb); }, {}, false},
        {"showMultiNtFull",
         [](AdsBase& a, AdCallBack cb) { return a.showMultiNtFull("full_x", true, 3, true, cb); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AD_State> got;
        EXPECT_EQ(c.call(ads, [&](AD_State s) { got.push_back(s); }), c.answer);
        // Extra frames give a delayed or repeated callback time to arrive, so the comparison below
        // proves exactly one call or none.
        world.stepFrames(3);
        EXPECT_EQ(got, c.states);
        EXPECT_EQ(c.call(ads, nullptr), c.answer);  // no callback: same answer, nothing called
    }
    // The rest of the defaults do nothing at all.
    ads.tryLoadOpenAd(nullptr);
    ads.tryLoadCollapseBanner(nullptr);
    ads.hideCollapseBanner();
    ads.destroyCollapseBanner();
    ads.tryLoadRectBanner(nullptr);
    ads.hideRectBanner();
    ads.destroyRectBanner();
    ads.tryLoadBnNt(nullptr);
    ads.hideBnNt();
    ads.destroyBnNt();
    // Unlike loadNative, the default try step does not report a failure: the callback here fails
    // the test if it is called at all.
    ads.tryLoadNative(nullptr, 0, nullptr, [](AD_State) { FAIL(); });
    ads.freeNative(nullptr);
    ads.freeAllNative();
    ads.tryLoadNtCl(nullptr, [](AD_State) { FAIL(); });
    ads.hideNtCl();
    ads.tryLoadNativeFull(nullptr);
    ads.tryLoadMultiNtFull(nullptr);
}

// ---- Creation and unit ids ----

TEST(AdsBaseIdsTest, CreationTakesStoredIdsOverBuiltInOnesThenRunsTheAdaptersSetUp) {
    testing_support::TestWorld world;
    auto& prefs = mygame::sdk::PlayerPrefsBase::Instance();
    // Stored before the adapter exists, because the ids are read once at creation. The key is
    // built from the network key, 3 here, and the kind of id.
    prefs.setString("mem_df3_full_id", "full-stored");
    // Stored under network key 0, so the adapter with key 3 must ignore it and keep its built-in
    // gift id.
    prefs.setString("mem_df0_gift_id", "gift-of-another-network");
    BareAdapter& ads = makeAdapter(3);
    EXPECT_EQ(ads.appId, "app-android");
    EXPECT_EQ(ads.bannerId, "bn-android");
    EXPECT_EQ(ads.bannerCollapseId, "bncl-android");
    EXPECT_EQ(ads.nativeId, "nt-android");
    EXPECT_EQ(ads.nativeFullId, "ntfull-android");
    EXPECT_EQ(ads.getFullId(), "full-stored");
    EXPECT_EQ(ads.getGiftId(), "gift-android");
    EXPECT_EQ(ads.adsFullSubType, 3);
    EXPECT_EQ(ads.toTryLoad, 1);
    EXPECT_EQ(ads.awakeCalls, 1);
    EXPECT_EQ(ads.giftIdAtAwake, "gift-android");  // the ids are in place before the adapter's set-up
    EXPECT_TRUE(ads.isEnable);                     // set by the adapter, after the base's false
}

TEST(AdsBaseIdsTest, SettersKeepIdsLongerThanThreeCharactersAndTheStoreRemembersThem) {
    testing_support::TestWorld world;
    {
        BareAdapter& ads = makeAdapter(9);
        // Four characters is the shortest id a setter accepts; abc below is one too short.
        ads.setGiftId("abcd");
        ads.setBannerId("bn-new");
        ads.setFullId("full-new");
        EXPECT_EQ(ads.getGiftId(), "abcd");
        // A refused id leaves the current one in place, so an empty or cut-off value cannot wipe a
        // working id.
        for (const char* tooShort : {"", "abc"}) {
            ads.setGiftId(tooShort);
            ads.setBannerId(tooShort);
            ads.setFullId(tooShort);
        }
        EXPECT_EQ(ads.getGiftId(), "abcd");
        EXPECT_EQ(ads.bannerId, "bn-new");
        EXPECT_EQ(ads.getFullId(), "full-new");
    }
    // The first adapter's scope has ended, so its reference is not used past the restart. What the
    // next adapter knows beyond its built-in ids can only come from the settings store.
    world.restart();
    BareAdapter& again = makeAdapter(9);
    EXPECT_EQ(again.getGiftId(), "abcd");
    EXPECT_EQ(again.bannerId, "bn-new");
    EXPECT_EQ(again.getFullId(), "full-new");
    EXPECT_EQ(mygame::sdk::PlayerPrefsBase::Instance().getString("mem_df9_gift_id", ""), "abcd");
    EXPECT_EQ(makeAdapter(8).getGiftId(), "gift-android");  // the keys carry the network key
}

// ---- Reload after close ----

class AdsBaseReloadTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    // The close handlers put the delayed reload into this queue. Tests rarely name it, but without
    // it the reload is dropped, as the last test of the file shows.
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    // Stands in for the manager and notes each preload request with its arguments and time instead
    // of starting a load.
    RecordingAdsHelper& helper = engine::GameObject::create("AdsHelper").addComponent<RecordingAdsHelper>();
    BareAdapter& ads = makeAdapter();

    void SetUp() override { ads.advhelper = &helper; }

    // Moves the wall clock by `millis` and runs one frame at that time.
    void after(int64_t millis) {
        world.clock().advanceMillis(millis);
        // The frame adds no time of its own, so the queue sees exactly the clock set above and the
        // limits can be tested to the millisecond.
        world.step(0.0);
    }
};

TEST_F(AdsBaseReloadTest, ACloseReloadsTwoSecondsLaterAtTheLevelOfThatMoment) {
    helper.isFullLoadWhenClose = true;
    helper.isGiftLoadWhenClose = true;
    helper.levelCurr4Full = 3;
    helper.levelCurr4Gift = 4;
    const int64_t closedAt = world.clock().utcMillis();
    ads.onFullClose("full_default");
    ads.onGiftClose("gift_default");
    // Changed after both closes were queued. Level 7 in the full request and 8 in the gift request
    // show that the level is read when the reload runs, not stored at the close.
    helper.levelCurr4Full = 7;  // a later request moved the level before the reload runs
    helper.levelCurr4Gift = 8;
    after(1999);
    EXPECT_TRUE(helper.preloads.empty());
    // Completes the 2000 ms: one millisecond earlier nothing had run, now both reloads run in the
    // same frame, in the order of the closes.
    after(1);
    ASSERT_EQ(helper.preloads.size(), 2u);
    const auto& full = helper.preloads[0];
    EXPECT_EQ(full.operation, "loadFull4ThisTurn");
    EXPECT_EQ(full.placement, "full_default");
    EXPECT_FALSE(full.isSplash);
    EXPECT_EQ(full.level, 7);
    EXPECT_EQ(full.typeImg, 0);
    EXPECT_FALSE(full.ischecknumover);
    EXPECT_FALSE(full.withCallback);
    EXPECT_EQ(full.at - closedAt, 2000);
    const auto& gift = helper.preloads[1];
    EXPECT_EQ(gift.operation, "loadGift4ThisTurn");
    EXPECT_EQ(gift.placement, "gift_default");
    EXPECT_EQ(gift.level, 8);
    EXPECT_FALSE(gift.withCallback);
    // A reload runs once: much later there are still only the two requests.
    after(5000);
    EXPECT_EQ(helper.preloads.size(), 2u);
}

TEST_F(AdsBaseReloadTest, NothingIsQueuedWhenTheManagerDoesNotReloadOrIsMissing) {
    // Both reload flags are still at their default, off, so a close must not even put an entry
    // into the queue.
    ads.onFullClose("full_default");
    ads.onGiftClose("gift_default");
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
    helper.isFullLoadWhenClose = true;
    // The flag is on now, so only the missing manager can keep the queue empty. The handler has to
    // check for it before reading the flag.
    ads.advhelper = nullptr;
    ads.onFullClose("full_default");
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

TEST_F(AdsBaseReloadTest, AManagerGoneBeforeTheReloadIsLeftAlone) {
    helper.isFullLoadWhenClose = true;
    ads.onFullClose("full_default");
    // The manager goes away while the reload is waiting, and the frame that follows lets the
    // engine finish the removal before the two seconds are over.
    engine::destroy(helper.gameObject());
    world.step(0.0);
    after(2000);
    // The entry was taken out and run to its end, not kept for later, although there was no
    // manager left to call.
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

TEST_F(AdsBaseReloadTest, TheManagersOwnPreloadRefusesWhileNoNetworkIsStarted) {
    // A real manager in place of the recording one: its log lines prove that the queued reload
    // reaches the actual preload methods, which turn it down by themselves.
    auto& plain = engine::GameObject::create("plain").addComponent<mygame::sdk::AdsHelper>();
    plain.isFullLoadWhenClose = true;
    plain.isGiftLoadWhenClose = true;
    ads.advhelper = &plain;
    ads.onFullClose("full_splash");
    ads.onGiftClose("gift_default");
    after(2000);
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_splash helper loadFull4ThisTurn ad not init"));
    EXPECT_TRUE(world.log().contains("mysdk: ads gift gift_default helper loadGift4ThisTurn ad not init"));
}

TEST(AdsBaseReloadNoQueueTest, WithoutTheQueueTheReloadIsDroppedWithAnErrorLine) {
    testing_support::TestWorld world;
    RecordingAdsHelper& helper = engine::GameObject::create("AdsHelper").addComponent<RecordingAdsHelper>();
    helper.isFullLoadWhenClose = true;
    helper.isGiftLoadWhenClose = true;
    // No AdsProcessCB is created in this world, so both closes below have nowhere to queue their
    // reload.
    BareAdapter& ads = makeAdapter();
    ads.advhelper = &helper;
    // The handler catches the error itself, so a failed reload cannot disturb the rest of the
    // close. The request is lost, not retried.
    EXPECT_NO_THROW(ads.onFullClose("full_default"));
    EXPECT_NO_THROW(ads.onGiftClose("gift_default"));
    EXPECT_TRUE(world.log().contains("mysdk: ads full full_default adbase onFullClose ex="));
    EXPECT_TRUE(world.log().contains("mysdk: ads gift gift_default adbase onGiftClose ex="));
    // One error line per close, so neither failure is swallowed silently or logged twice.
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 2u);
}

}  // namespace
