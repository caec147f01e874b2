// The ad configuration record: defaults of a fresh install, the stored mirror (save, restart, load),
// the copies, the unit conversions and the fall-backs of the step lists.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "platform/engine/SettingsStore.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/JsonDecoder.h"
#include "tests/sdk/config/ConfigTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using config_test::Keys;
using config_test::OrchestratorPresent;
using mygame::sdk::IntervalLevelShowfull;
using mygame::sdk::ObjectAdsCf;
using engine::PlayerPrefs;

// Names the group save that writes a field. The group tests use it in both directions: the keys of
// the chosen group must appear and the keys of the others must not.
enum class Save { Common, Banner, Full, Full2, Gift };

// Every mirrored field as the record's contract gives it: stored key, what a missing key loads as,
// a distinct sample value, and the save group that writes it (saveAllConfig writes them all;
// copyCfFullFromOther takes the Full group).
struct IntField {
    const char* key;
    // A pointer to member lets one loop read or write any field of any record with cf.*f.member,
    // so the tests need no line per field.
    int32_t ObjectAdsCf::*member;
    int32_t loadDefault;
    // Each sample differs from its load default and from the other samples, so a field that was
    // not loaded, or that was read from another field's key, shows up in the comparison.
    int32_t sample;
    Save group;
};
// The text counterpart of IntField, used by the same loops. Texts that describe lists are also
// parsed on loading, and expectSampleLists checks the result of that.
struct TextField {
    const char* key;
    std::string ObjectAdsCf::*member;
    const char* loadDefault;  // nullptr: a built-in list, checked by its shape
    const char* sample;
    Save group;
};

// The default, round-trip, group-save and copy tests all walk this table. A newly mirrored field
// needs a row here, or those tests will not notice when it is forgotten in a save, a load or a
// copy. The start time must be a multiple of 1000, as its stored form keeps whole seconds only.
const IntField kInts[] = {
    {"cf_mask_ads_status", &ObjectAdsCf::maskAdsStatus, 15, 101, Save::Common},
    {"cf_open_ad_type", &ObjectAdsCf::OpenAdShowtype, 4, 102, Save::Common},  // with the orchestrator present
    {"cf_open_ad_showat", &ObjectAdsCf::OpenAdShowat, 1, 103, Save::Common},
    {"cf_open_ad_show_firstopen", &ObjectAdsCf::OpenAdIsShowFirstOpen, 1, 104, Save::Common},
    {"cf_open_ad_deltime", &ObjectAdsCf::OpenAdDelTimeOpen, 30, 105, Save::Common},
    {"cf_open_ad_level_show", &ObjectAdsCf::OpenadLvshow, 1, 106, Save::Common},
    {"cf_open_ad_wait_first", &ObjectAdsCf::OpenAdTimeWaitShowFirst, 60, 107, Save::Common},
    {"cf_type_myopenad", &ObjectAdsCf::typeMyopenAd, 0, 108, Save::Common},
    {"cf_special_type", &ObjectAdsCf::specialType, 0, 109, Save::Common},
    {"cf_time_reload_banner", &ObjectAdsCf::timeReloadBanner, 36000, 201, Save::Banner},
    {"cf_time_change_banner", &ObjectAdsCf::timeChangeCl2Banner, 15, 202, Save::Banner},
    {"cf_time_autoreload_banner", &ObjectAdsCf::timeAutoReloadBanner, -1, 203, Save::Banner},
    {"cf_time_autoreload_bannercl", &ObjectAdsCf::timeAutoReloadBannerCl, -1, 204, Save::Banner},
    {"cf_type_autoreload_bannercl", &ObjectAdsCf::typeAutoReloadBannerCl, 0, 205, Save::Banner},
    {"cf_fullTotalOfday", &ObjectAdsCf::fullTotalOfday, 200, 301, Save::Full},
    {"cf_fullLevelStart", &ObjectAdsCf::fullLevelStart, 1, 302, Save::Full},
    {"cf_fullSessionStart", &ObjectAdsCf::fullSessionStart, 1, 303, Save::Full},
    {"cf_fullFlagFor2vscl", &ObjectAdsCf::fullFlagFor2vscl, 7, 304, Save::Full},
    {"cf_fullTimeStart", &ObjectAdsCf::fullTimeStart, 0, 7000, Save::Full},  // held in ms, stored in s
    {"cf_fulldefaultnumover", &ObjectAdsCf::fullDefaultNumover, 1, 306, Save::Full},
    {"cf_fullShowPlaying", &ObjectAdsCf::fullShowPlaying, 0, 307, Save::Full},
    {"cf_fullDeltatime", &ObjectAdsCf::fullDeltatime, 30000, 308, Save::Full},
    {"cf_fullImgDeltatime", &ObjectAdsCf::fullImgDeltatime, 90000, 309, Save::Full},
    {"cf_type_full_start", &ObjectAdsCf::typeLoadStart, 1, 310, Save::Full},
    {"cf_load_maxlow", &ObjectAdsCf::isLoadMaxLow, 0, 311, Save::Full},
    {"cf_full2LevelStart", &ObjectAdsCf::full2LevelStart, 1, 401, Save::Full2},
    {"cf_full2numover", &ObjectAdsCf::full2Numover, 1, 402, Save::Full2},
    {"cf_full2Deltatime", &ObjectAdsCf::full2Deltatime, 30000, 403, Save::Full2},
    {"cf_full2TypeShow", &ObjectAdsCf::full2TypeShow, 3, 404, Save::Full2},
    {"cf_full2Starttime", &ObjectAdsCf::full2Starttime, 0, 405, Save::Full2},
    {"cf_full2Sessiontime", &ObjectAdsCf::full2Sessiontime, 3600000, 406, Save::Full2},
    {"cf_full2CountFull", &ObjectAdsCf::full2CountFull, 0, 407, Save::Full2},
    {"cf_giftTotalOfday", &ObjectAdsCf::giftTotalOfday, 200, 501, Save::Gift},
    {"cf_giftDeltatime", &ObjectAdsCf::giftDeltatime, 5000, 502, Save::Gift},
};

// The step samples use different network numbers for banner, interstitial, second interstitial and
// gift, so lists that got swapped would be caught. The special data has to be valid JSON, because
// loading parses it into listSpecialShow.
const TextField kTexts[] = {
    {"cf_placement_openad", &ObjectAdsCf::adCfPlacementOpen, nullptr, "openad_x,0,id-open-1", Save::Common},
    {"cf_placement_native", &ObjectAdsCf::adCfPlacementNative, nullptr, "nt_x,0,id-native-1", Save::Common},
    {"cf_placement_banner", &ObjectAdsCf::adCfPlacementBanner, nullptr, "bn_x,0,id-banner-1", Save::Common},
    {"cf_placement_bnnt", &ObjectAdsCf::adCfPlacementBnNt, nullptr, "bn_x,0,id-bnnt-1", Save::Common},
    {"cf_placement_ntcl", &ObjectAdsCf::adCfPlacementNattiveCl, nullptr, "cl_x,0,id-ntcl-1", Save::Common},
    {"cf_placement_collapse", &ObjectAdsCf::adCfPlacementCollapse, nullptr, "cl_x,0,id-cl-1", Save::Common},
    {"cf_placement_rect", &ObjectAdsCf::adCfPlacementRect, nullptr, "rect_x,0,id-rect-1", Save::Common},
    {"cf_placement_ntfull", &ObjectAdsCf::adCfPlacementNtFull, nullptr, "full_x,0,id-ntfull-1", Save::Common},
    {"cf_placement_mntfull", &ObjectAdsCf::adCfPlacementMNtFull, nullptr, "full_x,0,a-1|b-2|c-3", Save::Common},
    {"cf_placement_full", &ObjectAdsCf::adCfPlacementFull, nullptr, "full_x,0,id-full-1", Save::Common},
    {"cf_placement_gift", &ObjectAdsCf::adCfPlacementGift, nullptr, "gift_x,0,id-gift-1", Save::Common},
    {"mytarget_banner_floor_ecpm", &ObjectAdsCf::mytargetStepFloorECPMBanner, nullptr, "11;12", Save::Common},
    {"mytarget_full_floor_ecpm", &ObjectAdsCf::mytargetStepFloorECPMFull, nullptr, "13;14", Save::Common},
    {"mytarget_gift_floor_ecpm", &ObjectAdsCf::mytargetStepFloorECPMGift, nullptr, "15;16", Save::Common},
    {"yandex_banner_floor_ecpm", &ObjectAdsCf::yandexStepFloorECPMBanner, nullptr, "R-M-1-1", Save::Common},
    {"yandex_full_floor_ecpm", &ObjectAdsCf::yandexStepFloorECPMFull, nullptr, "R-M-1-2", Save::Common},
    {"yandex_gift_floor_ecpm", &ObjectAdsCf::yandexStepFloorECPMGift, nullptr, "R-M-1-3", Save::Common},
    {"cf_special_data", &ObjectAdsCf::specialData, "", R"([{"start":1,"end":5,"delta":3,"full":"cir:9"}])",
     Save::Common},
    {"cf_step_banner", &ObjectAdsCf::stepShowBanner, "cir:3#re:0", "cir:6#re:11", Save::Banner},
    {"cf_clNumover", &ObjectAdsCf::clIntervalnumover, "", "1,5,2;3,9,1", Save::Banner},
    {"cf_fullNumover", &ObjectAdsCf::fullIntervalnumover, "", "2,8,3", Save::Full},
    {"cf_fullsteplevel", &ObjectAdsCf::fullStepLevel, "", "1;4;cir:6&5;9;re:0", Save::Full},
    {"cf_step_full", &ObjectAdsCf::stepShowFull, "cir:3#re:0,10", "cir:9#re:3", Save::Full},
    {"cf_full_excluse_run", &ObjectAdsCf::excluseFullrunning, "", "9,12", Save::Full},
    {"cf_full2StepShow", &ObjectAdsCf::full2StepShow, "cir:20#re:60,61,21,10", "cir:22#re:23", Save::Full2},
    {"cf_step_gift", &ObjectAdsCf::stepShowGift, "cir:3#re:0", "cir:8#re:3,0", Save::Gift},
};

// Kept out of the tables because this value is written by saveAllConfig but not loaded, so a row
// for it would fail the round-trip loop.
constexpr const char* kVerShowBannerKey = "android_build_ver_show_bn";

// A record holding every sample value, its collapsible interval list parsed (that list is what is saved).
ObjectAdsCf sampleRecord(std::string_view code, std::string_view media) {
    ObjectAdsCf cf(code, media);
    for (const IntField& f : kInts) cf.*f.member = f.sample;
    for (const TextField& f : kTexts) cf.*f.member = f.sample;
    cf.verShowBanner = 29;
    // Assigning the text alone is not enough: the save writes the collapsible intervals from the
    // parsed list, so without this call the sample text would not reach the store. The false
    // argument picks the collapsible list; true picks the interstitial one.
    cf.parserIntervalnumoverShow(cf.clIntervalnumover, false);
    return cf;
}

// The lists that the sample texts give.
void expectSampleLists(const ObjectAdsCf& cf) {
    // In a step text the numbers after cir: go to the circle list and those after re: to the
    // repeat list, with # between them. The banner sample cir:6#re:11 therefore gives 6 in one and
    // 11 in the other.
    EXPECT_EQ(cf.bnStepShowCircle, Keys{6});
    EXPECT_EQ(cf.bnStepShowRe, Keys{11});
    EXPECT_EQ(cf.fullStepShowCircle, Keys{9});
    EXPECT_EQ(cf.fullStepShowRe, Keys{3});
    EXPECT_EQ(cf.giftStepShowCircle, Keys{8});
    EXPECT_EQ(cf.giftStepShowRe, (Keys{3, 0}));
    EXPECT_EQ(cf.full2StepShowCircle, Keys{22});
    EXPECT_EQ(cf.full2StepShowRe, Keys{23});
    EXPECT_EQ(cf.fullExcluseShowRunning, (Keys{9, 12}));
    EXPECT_EQ(cf.fullListIntervalShow, std::vector{IntervalLevelShowfull(2, 8, 3)});
    EXPECT_EQ(cf.clListIntervalShow, (std::vector{IntervalLevelShowfull(1, 5, 2), IntervalLevelShowfull(3, 9, 1)}));
    // Asserted before the lookup below dereferences its result, since an empty list could not
    // supply a range for level 7.
    ASSERT_EQ(cf.fullListStepLevelShow.size(), 2u);
    // The sample 1;4;cir:6&5;9;re:0 holds two level ranges. Level 7 lies in the second one, 5 to
    // 9, whose steps are re:0.
    EXPECT_EQ(cf.GetStepLevelShowfull(7)->fullStepShowRe, Keys{0});
    ASSERT_EQ(cf.listSpecialShow.size(), 1u);
    EXPECT_EQ(cf.listSpecialShow[0].stepFull, "cir:9");
}

// Keeps empty pieces, so the number of pieces is always one more than the number of separators:
// a,,b gives three pieces and an empty text gives one empty piece. The shape checks below rely on
// this to notice stray separators.
std::vector<std::string> split(const std::string& text, char separator) {
    // Starts with one empty piece, so back() is valid from the first character on.
    std::vector<std::string> pieces{""};
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// An empty campaign is replaced by the word default. Only the campaign is lower-cased: the country
// code RU comes back unchanged.
TEST(ObjectAdsCf, ConstructorSetsCountryAndLowerCasedCampaign) {
    struct Case {
        const char* code;
        const char* media;
        const char* campaign;
    } const cases[] = {{"default", "", "default"}, {"vn", "Facebook_Ads", "facebook_ads"}, {"RU", "x", "x"}};
    for (const Case& c : cases) {
        ObjectAdsCf cf(c.code, c.media);
        EXPECT_EQ(cf.countrycode, c.code);
        EXPECT_EQ(cf.mediaCampain, c.campaign);
    }
}

// Starts from an empty store, so each value checked here comes from the record's own defaults or
// from parsing its default texts.
TEST(ObjectAdsCf, FreshInstallLoadsEveryDefaultAndWritesNothing) {
    testing_support::TestWorld world;
    // With the orchestrator present a missing cf_open_ad_type loads as 4, the default given in the
    // table. Without it the field would keep the value it had.
    const OrchestratorPresent orchestrator(0);
    ObjectAdsCf cf("default", "");
    cf.loadFromPlayerPrefs();

    for (const IntField& f : kInts) EXPECT_EQ(cf.*f.member, f.loadDefault) << f.key;
    for (const TextField& f : kTexts) {
        if (f.loadDefault) {
            EXPECT_EQ(cf.*f.member, f.loadDefault) << f.key;
        }
    }
    EXPECT_EQ(cf.verShowBanner, 0);  // written only, never loaded
    // These lists are parsed from the default texts: cir:3#re:0 for the banner gives 3 and 0, and
    // cir:3#re:0,10 for the interstitial gives 3 and then 0, 10.
    EXPECT_EQ(cf.bnStepShowCircle, Keys{3});
    EXPECT_EQ(cf.bnStepShowRe, Keys{0});
    EXPECT_EQ(cf.fullStepShowCircle, Keys{3});
    EXPECT_EQ(cf.fullStepShowRe, (Keys{0, 10}));
    EXPECT_EQ(cf.giftStepShowCircle, Keys{3});
    EXPECT_EQ(cf.giftStepShowRe, Keys{0});
    EXPECT_EQ(cf.full2StepShowCircle, Keys{20});
    EXPECT_EQ(cf.full2StepShowRe, (Keys{60, 61, 21, 10}));
    EXPECT_EQ(cf.nativeStepShow, (Keys{0, 10}));
    EXPECT_TRUE(cf.fullExcluseShowRunning.empty());
    EXPECT_TRUE(cf.fullListIntervalShow.empty());
    EXPECT_TRUE(cf.clListIntervalShow.empty());
    EXPECT_TRUE(cf.fullListStepLevelShow.empty());
    EXPECT_TRUE(cf.listSpecialShow.empty());

    // A default written back during the load would look like a real stored setting from then on,
    // so every key must still be missing.
    for (const IntField& f : kInts) EXPECT_FALSE(PlayerPrefs::hasKey(f.key)) << f.key;
    for (const TextField& f : kTexts) EXPECT_FALSE(PlayerPrefs::hasKey(f.key)) << f.key;
}

// Checks the built-in lists by structure instead of by content, so the ids can be replaced without
// touching the test as long as the format holds.
TEST(ObjectAdsCf, BuiltInPlacementAndFloorListsHaveTheirFixedShape) {
    struct Placement {
        const char* key;
        std::vector<const char*> names;  // one entry per name, each with one id
        size_t unitsPerId;               // ids of the multi-native list hold three units joined by "|"
    } const placements[] = {
        {"cf_placement_openad", {"openad_default"}, 1}, {"cf_placement_banner", {"bn_default"}, 1},
        {"cf_placement_bnnt", {"bn_default"}, 1},       {"cf_placement_ntcl", {"cl_default"}, 1},
        {"cf_placement_collapse", {"cl_default"}, 1},   {"cf_placement_rect", {"rect_splash"}, 1},
        {"cf_placement_native", {"nt_default"}, 1},     {"cf_placement_ntfull", {"full_default", "full_splash"}, 1},
        {"cf_placement_mntfull", {"full_default"}, 3},  {"cf_placement_full", {"full_default", "full_splash"}, 1},
        {"cf_placement_gift", {"gift_default"}, 1},
    };
    testing_support::TestWorld world;
    ObjectAdsCf cf("default", "");
    cf.loadFromPlayerPrefs();
    // Finds a field's current text by its stored key. An unknown key records a failure and gives
    // an empty text, which then fails the count checks of the caller instead of reading something
    // unrelated.
    const auto textOf = [&](const char* key) {
        for (const TextField& f : kTexts)
            if (std::string(f.key) == key) return cf.*f.member;
        ADD_FAILURE() << "no field for " << key;
        return std::string();
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.key);
        // Entries are separated by #, and each consists of a name, a number and the ids, separated
        // by commas. Two names, as for the full-screen list, therefore need exactly one #.
        const auto entries = split(textOf(p.key), '#');
        // Has to stop the test on a mismatch, because the loop uses the same index for the entries
        // and for the expected names.
        ASSERT_EQ(entries.size(), p.names.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto fields = split(entries[i], ',');
            ASSERT_EQ(fields.size(), 3u);
            EXPECT_EQ(fields[0], p.names[i]);
            EXPECT_EQ(fields[1], "-1");
            EXPECT_GT(fields[2].size(), 5u);
            const auto ids = split(fields[2], ';');
            ASSERT_EQ(ids.size(), 1u);
            EXPECT_GT(ids[0].size(), 3u);
            // An id without | splits into one unit. The multi-native id has to split into three.
            EXPECT_EQ(split(ids[0], '|').size(), p.unitsPerId);
        }
    }
    for (const char* key : {"mytarget_banner_floor_ecpm", "mytarget_full_floor_ecpm", "mytarget_gift_floor_ecpm"}) {
        const auto ids = split(textOf(key), ';');
        ASSERT_EQ(ids.size(), 3u) << key;
        for (const auto& id : ids) {
            EXPECT_FALSE(id.empty()) << key;
            // The cast is needed because isdigit has undefined behaviour for a negative value,
            // which a plain char may hold.
            for (char c : id) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << key << " " << id;
        }
    }
    for (const char* key : {"yandex_banner_floor_ecpm", "yandex_full_floor_ecpm", "yandex_gift_floor_ecpm"}) {
        const auto ids = split(textOf(key), ';');
        ASSERT_EQ(ids.size(), 3u) << key;
        for (const auto& id : ids) {
            const auto parts = split(id, '-');  // R-M-account-number
            // A text such as R-M-1-2 splits into four parts. The count is asserted first, since
            // the checks below index up to the fourth part.
            ASSERT_EQ(parts.size(), 4u) << id;
            EXPECT_EQ(parts[0], "R");
            EXPECT_EQ(parts[1], "M");
            EXPECT_FALSE(parts[2].empty() || parts[3].empty()) << id;
        }
    }
}

// A stored value wins whether or not the orchestrator is present. Its presence matters only when
// nothing is stored.
TEST(ObjectAdsCf, OpenAdTypeDefaultsTo4WithTheOrchestratorElseKeepsItsValue) {
    struct Case {
        std::optional<int32_t> orchestrator;
        std::optional<int32_t> stored;
        int32_t expected;  // the field holds 9 before loading
    } const cases[] = {
        {0, std::nullopt, 4},
        {std::nullopt, std::nullopt, 9},
        {std::nullopt, 2, 2},
        {1, 2, 2},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld world;
        const OrchestratorPresent orchestrator(c.orchestrator);
        if (c.stored) PlayerPrefs::setInt("cf_open_ad_type", *c.stored);
        ObjectAdsCf cf("default", "");
        // The 9 is neither the default 4 nor the stored 2, so the result tells apart a field left
        // alone, a default and a loaded value.
        cf.OpenAdShowtype = 9;
        cf.loadFromPlayerPrefs();
        EXPECT_EQ(cf.OpenAdShowtype, c.expected);
    }
}

TEST(ObjectAdsCf, EveryFieldSavedLoadsBackAfterARestart) {
    testing_support::TestWorld world;
    const OrchestratorPresent orchestrator(0);
    // The record is a temporary that is gone after this statement, so what is loaded later can
    // come only from the store.
    sampleRecord("us", "camp").saveAllConfig();
    EXPECT_EQ(PlayerPrefs::getInt(kVerShowBannerKey, -1), 29);
    // The sample holds 7000 milliseconds, and 7000 divided by 1000 is stored as 7. Loading
    // multiplies it back to 7000.
    EXPECT_EQ(PlayerPrefs::getInt("cf_fullTimeStart", -1), 7);  // seconds
    // The native step list has its own key, which saveAllConfig does not write. The record loaded
    // below therefore shows the built-in 0 and 10.
    EXPECT_FALSE(PlayerPrefs::hasKey(ObjectAdsCf::kNativeStepKey));

    world.restart();
    ObjectAdsCf back("us", "camp");
    back.loadFromPlayerPrefs();
    for (const IntField& f : kInts) EXPECT_EQ(back.*f.member, f.sample) << f.key;
    for (const TextField& f : kTexts) EXPECT_EQ(back.*f.member, f.sample) << f.key;
    // The stored version is 29, yet the loaded record keeps 0, because loading does not read that
    // key.
    EXPECT_EQ(back.verShowBanner, 0);
    expectSampleLists(back);
    EXPECT_EQ(back.nativeStepShow, (Keys{0, 10}));
}

// Runs each save on an empty store and compares the keys present with the groups in the tables, so
// a save that writes too little fails just like one that writes too much.
TEST(ObjectAdsCf, EachGroupSaveWritesExactlyItsKeys) {
    struct Case {
        const char* name;
        void (ObjectAdsCf::*save)() const;
        std::optional<Save> group;  // nullopt: every group, and verShowBanner
    } const cases[] = {
        {"saveBNConfig", &ObjectAdsCf::saveBNConfig, Save::Banner},
        {"saveFullConfig", &ObjectAdsCf::saveFullConfig, Save::Full},
        {"savefull2Cf", &ObjectAdsCf::savefull2Cf, Save::Full2},
        {"saveGiftConfig", &ObjectAdsCf::saveGiftConfig, Save::Gift},
        {"saveAllConfig", &ObjectAdsCf::saveAllConfig, std::nullopt},
    };
    testing_support::TestWorld world;
    const ObjectAdsCf cf = sampleRecord("us", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the store before each row; otherwise keys left by an earlier save would count as
        // written by this one.
        PlayerPrefs::deleteAll();
        (cf.*c.save)();
        // A key is expected when the row covers every group or when the field belongs to the row's
        // group. For saveGiftConfig that leaves the gift keys alone.
        for (const IntField& f : kInts) EXPECT_EQ(PlayerPrefs::hasKey(f.key), !c.group || f.group == *c.group) << f.key;
        for (const TextField& f : kTexts)
            EXPECT_EQ(PlayerPrefs::hasKey(f.key), !c.group || f.group == *c.group) << f.key;
        EXPECT_EQ(PlayerPrefs::hasKey(kVerShowBannerKey), !c.group);
    }
}

TEST(ObjectAdsCf, StartTimeIsStoredInWholeSecondsAndHeldInMilliseconds) {
    testing_support::TestWorld world;
    struct Stored {
        int32_t seconds;
        int32_t millis;
    } const loads[] = {
        {5, 5000}, {0, 0}, {-3, -3000}, {2147483, 2147483000}, {2147484, INT32_MAX}, {-2147484, INT32_MIN},
    };
    // The multiplication by 1000 is limited to the 32-bit range. The value 2147483 still fits as
    // 2147483000, while 2147484 would give 2147484000, above the maximum of 2147483647, and so
    // loads as that maximum. The negative side is limited in the same way.
    for (const Stored& s : loads) {
        PlayerPrefs::setInt("cf_fullTimeStart", s.seconds);
        ObjectAdsCf cf("default", "");
        cf.loadFromPlayerPrefs();
        EXPECT_EQ(cf.fullTimeStart, s.millis) << s.seconds;
    }
    struct Held {
        int32_t millis;
        int32_t seconds;
    } const saves[] = {
        {5999, 5}, {5000, 5}, {999, 0}, {-5999, -5}, {INT32_MAX, 2147483}, {INT32_MIN, -2147483},
    };
    // Division by 1000 cuts toward zero, so 5999 is stored as 5, -5999 as -5 and 999 as 0. Any
    // part below a second is lost in the store, and a later load cannot bring it back.
    for (const Held& h : saves) {
        ObjectAdsCf cf("default", "");
        cf.fullTimeStart = h.millis;
        cf.saveFullConfig();
        // The fallback 12345 is not among the expected results, so a key that was not written
        // cannot pass as a value.
        EXPECT_EQ(PlayerPrefs::getInt("cf_fullTimeStart", 12345), h.seconds) << h.millis;
    }
}

TEST(ObjectAdsCf, StoredStepTextsThatGiveNoNetworkFallBackToTheBuiltInLists) {
    struct Case {
        const char* key;
        const char* stored;
        std::string ObjectAdsCf::*text;
        // The two lists that the row's text is parsed into. The expectations name both, because
        // the fall-back is decided on the pair: only when both come out empty does the built-in
        // text take over.
        Keys ObjectAdsCf::*circle;
        Keys ObjectAdsCf::*repeat;
        Keys expectCircle, expectRepeat;
    } const cases[] = {
        {"cf_step_banner", "garbage", &ObjectAdsCf::stepShowBanner, &ObjectAdsCf::bnStepShowCircle,
         &ObjectAdsCf::bnStepShowRe, {3}, {0}},
        {"cf_step_full", "garbage", &ObjectAdsCf::stepShowFull, &ObjectAdsCf::fullStepShowCircle,
         &ObjectAdsCf::fullStepShowRe, {3}, {0, 10}},
        {"cf_step_full", "cir:#re:x", &ObjectAdsCf::stepShowFull, &ObjectAdsCf::fullStepShowCircle,
         &ObjectAdsCf::fullStepShowRe, {3}, {0, 10}},
        {"cf_step_full", "re:5", &ObjectAdsCf::stepShowFull, &ObjectAdsCf::fullStepShowCircle,
         &ObjectAdsCf::fullStepShowRe, {}, {5}},  // one list is enough
        {"cf_step_full", "", &ObjectAdsCf::stepShowFull, &ObjectAdsCf::fullStepShowCircle,
         &ObjectAdsCf::fullStepShowRe, {3}, {0, 10}},
        {"cf_step_gift", "x", &ObjectAdsCf::stepShowGift, &ObjectAdsCf::giftStepShowCircle,
         &ObjectAdsCf::giftStepShowRe, {3}, {0}},
        {"cf_full2StepShow", "garbage", &ObjectAdsCf::full2StepShow, &ObjectAdsCf::full2StepShowCircle,
         &ObjectAdsCf::full2StepShowRe, {}, {}},  // the second line has no fall-back
    };
    // The text cir:#re:x has both markers but no usable number, so it falls back to 3 and 0, 10.
    // The text re:5 gives one usable list, so it is kept with an empty circle list and nothing is
    // filled in from the defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        testing_support::TestWorld world;
        PlayerPrefs::setString(c.key, c.stored);
        ObjectAdsCf cf("default", "");
        cf.loadFromPlayerPrefs();
        EXPECT_EQ(cf.*c.text, c.stored);  // the field keeps the stored text
        EXPECT_EQ(cf.*c.circle, c.expectCircle);
        EXPECT_EQ(cf.*c.repeat, c.expectRepeat);
        // The fall-back must not be written to the store either. The fallback ? also tells a
        // stored empty text from a key that has disappeared.
        EXPECT_EQ(PlayerPrefs::getString(c.key, "?"), c.stored);
    }
}

TEST(ObjectAdsCf, CollapsibleIntervalsAreStoredAsParsedInterstitialOnesAsReceived) {
    testing_support::TestWorld world;
    ObjectAdsCf cf("default", "");
    // Of the three pieces only 1,5,2 survives parsing. The same text goes through both lists, so
    // the stored results differ only in how each one is saved.
    cf.clIntervalnumover = "1,5,2;5,5,1;x";
    cf.parserIntervalnumoverShow(cf.clIntervalnumover, false);
    cf.fullIntervalnumover = "1,5,2;5,5,1;x";
    cf.parserIntervalnumoverShow(cf.fullIntervalnumover, true);
    cf.saveAllConfig();
    // The collapsible text is rebuilt from the parsed list and so loses the dropped pieces. The
    // interstitial text is saved as it was received, including the parts that gave no interval.
    EXPECT_EQ(PlayerPrefs::getString("cf_clNumover", "?"), "1,5,2");
    EXPECT_EQ(PlayerPrefs::getString("cf_fullNumover", "?"), "1,5,2;5,5,1;x");
}

TEST(ObjectAdsCf, CoppyFromOtherTakesEverySettingButCountryCampaignAndBannerVersion) {
    testing_support::TestWorld world;
    // Stored before the copy, because the copy takes the native list from this key and not from
    // the source record.
    PlayerPrefs::setString(ObjectAdsCf::kNativeStepKey, "6,9");
    ObjectAdsCf src = sampleRecord("us", "CampA");
    src.fullStepShowCircle = {99};  // lists are re-parsed from the texts, never copied
    src.nativeStepShow = {98};
    ObjectAdsCf dst("vn", "other");
    // Gives the target a complete set of defaults first, all different from the samples, so each
    // field that the copy leaves out is noticed.
    dst.loadFromPlayerPrefs();
    // The source holds 29 here, so a 3 after the copy shows that the target's own version was
    // kept.
    dst.verShowBanner = 3;

    dst.coppyFromOther(src);
    for (const IntField& f : kInts) EXPECT_EQ(dst.*f.member, src.*f.member) << f.key;
    for (const TextField& f : kTexts) EXPECT_EQ(dst.*f.member, src.*f.member) << f.key;
    EXPECT_EQ(dst.countrycode, "vn");
    EXPECT_EQ(dst.mediaCampain, "other");
    EXPECT_EQ(dst.verShowBanner, 3);
    // Expects 9 in the interstitial circle list and not the 99 planted in the source, which shows
    // that the list was parsed from the copied text.
    expectSampleLists(dst);
    EXPECT_EQ(dst.nativeStepShow, (Keys{6, 9}));  // re-read from the store
    EXPECT_TRUE(world.log().contains("mysdk: object ads coppy us to vn"));
    EXPECT_TRUE(world.log().contains("mysdk: ads full coppy cf from  us to vn"));
}

// One loop checks both halves: fields of the Full group must equal the source, and the remaining
// ones must equal the snapshot taken before the copy.
TEST(ObjectAdsCf, CopyCfFullFromOtherChangesOnlyTheInterstitialGroup) {
    testing_support::TestWorld world;
    const ObjectAdsCf src = sampleRecord("us", "CampA");
    ObjectAdsCf dst("vn", "other");
    dst.loadFromPlayerPrefs();
    // A full copy by value, so the call below cannot change what the untouched fields are compared
    // with.
    const ObjectAdsCf before = dst;

    dst.copyCfFullFromOther(src);
    for (const IntField& f : kInts)
        EXPECT_EQ(dst.*f.member, (f.group == Save::Full ? src : before).*f.member) << f.key;
    for (const TextField& f : kTexts)
        EXPECT_EQ(dst.*f.member, (f.group == Save::Full ? src : before).*f.member) << f.key;
    EXPECT_EQ(dst.fullStepShowCircle, Keys{9});
    EXPECT_EQ(dst.fullListIntervalShow, std::vector{IntervalLevelShowfull(2, 8, 3)});
    EXPECT_EQ(dst.fullListStepLevelShow.size(), 2u);
    EXPECT_EQ(dst.fullExcluseShowRunning, (Keys{9, 12}));
    EXPECT_EQ(dst.bnStepShowCircle, before.bnStepShowCircle);
    EXPECT_EQ(dst.giftStepShowRe, before.giftStepShowRe);
    // The second interstitial line is a group of its own in spite of its name, and the
    // interstitial copy must leave it alone.
    EXPECT_EQ(dst.full2StepShowCircle, before.full2StepShowCircle);
    EXPECT_EQ(dst.clListIntervalShow, before.clListIntervalShow);
    // The source carries special data, but that belongs to the Common group, so neither its text
    // nor its list may come across.
    EXPECT_TRUE(dst.listSpecialShow.empty());
    EXPECT_EQ(dst.countrycode, "vn");
    EXPECT_EQ(dst.mediaCampain, "other");
}

TEST(ObjectAdsCf, SpecialConditionsSurviveARestartAndABadStoredTextNeverStopsTheLoad) {
    testing_support::TestWorld world;
    {
        ObjectAdsCf cf("default", "");
        // The decoded full step contains quote marks. They have to be escaped again when the
        // conditions are saved, or the stored text could not be read after the restart.
        cf.parSerSpecial(MyJson::JsonDecoder::DecodeText(
            R"({"type":1,"data":[{"start":2,"end":6,"delta":2,"full":"cir:\"3\"#re:0","gift":"re:0"}]})"));
        cf.saveAllConfig();
    }
    world.restart();
    {
        ObjectAdsCf cf("default", "");
        cf.loadFromPlayerPrefs();
        EXPECT_EQ(cf.specialType, 1);
        ASSERT_EQ(cf.listSpecialShow.size(), 1u);
        EXPECT_EQ(cf.listSpecialShow[0].startCon, 2);
        EXPECT_EQ(cf.listSpecialShow[0].stepFull, "cir:\"3\"#re:0");
        EXPECT_EQ(cf.listSpecialShow[0].stepGift, "re:0");
    }

    // A text stored unescaped (a quote inside a step list) no longer reads.
    const std::string bad = R"([{"start":1,"end":2,"delta":0,"full":"cir:"3"}])";
    // The quote after cir: closes the JSON string early and leaves a stray 3, so the decoder fails
    // on this text.
    PlayerPrefs::setString("cf_special_data", bad);
    world.restart();
    ObjectAdsCf cf("default", "");
    // The load must catch the decoding error itself, since an exception here would leave the rest
    // of the record unread.
    EXPECT_NO_THROW(cf.loadFromPlayerPrefs());
    EXPECT_TRUE(cf.listSpecialShow.empty());
    EXPECT_EQ(cf.specialData, bad);
    EXPECT_EQ(PlayerPrefs::getString("cf_special_data", ""), bad);  // the stored text is left as it is
    EXPECT_TRUE(world.log().contains("mysdk: parSerSpecialStep ex="));
    EXPECT_EQ(cf.fullStepShowCircle, Keys{3});  // the rest of the record loaded

    ObjectAdsCf copy("vn", "");
    // Two entries are put in beforehand, so an empty list afterwards shows that copying an
    // unreadable text clears the old conditions instead of leaving them in force.
    copy.listSpecialShow.resize(2);
    EXPECT_NO_THROW(copy.coppyFromOther(cf));
    EXPECT_TRUE(copy.listSpecialShow.empty());
}

}  // namespace
