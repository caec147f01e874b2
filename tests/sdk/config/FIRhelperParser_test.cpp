// The remote ad configuration applied end to end: the example remote values served by the
// remote-configuration stand-in, fetched, activated and parsed by the front into the ad manager's live
// record, the records waiting for the media campaign, the AdMob adapter and its low line, and the
// settings store. Covered: the members by country and by campaign, the placement lists and default ids
// handed to the adapters, the myTarget and Yandex floor lists, the default member's rules, and the values
// that end the parse.
#include "sdk/config/FIRhelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/admob/AdsAdmobMyLow.h"
#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/surfaces/GoogleHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/AppsFlyerHelperScript.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::AdsAdmobMyLow;
using mygame::sdk::AdsAdmobMyLowBridge;
using mygame::sdk::AppsFlyerHelperScript;
using mygame::sdk::FIRhelper;
using mygame::sdk::GameHelper;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using Keys = std::vector<int32_t>;
using Strings = std::vector<std::string>;

// The example remote values, as the server sends them (one text per key).
const vendor::remoteconfig::Values& exampleValues() {
    // Built once, on the first call, and shared by the tests through a const reference;
    // withValues() copies it before changing anything. Most durations here are in seconds and are
    // expected in milliseconds in the live record, for example fullDeltatime 30 becomes 30000.
    static const vendor::remoteconfig::Values values{
        {"ads_full_android",
         R"({"default":{"fullTotalOfday":40,"fullLevelStart":2,"fullSessionStart":1,"fullTimeStart":30,
 "fullFlagFor2vscl":7,"defaultFullNumover":1,"fullShowPlaying":0,"fullExcluseRun":"",
 "fullDeltatime":30,"fullImgDeltatime":90,"loadMaxLow":0,"interval_showfull":"1,5,2;6,1000,1",
 "steplevel_showfull":"1;3;cir:0#re:10&4;999;cir:3,0#re:0,10","step_show_full":"cir:0,3#re:0,10"},
 "vn,th":{"fullDeltatime":25,"step_show_full":"cir:0#re:10"},
 "ru":{"step_show_full":"cir:8,0#re:0,10"},
 "fb_,tiktok":{"fullDeltatime":45,"fullLevelStart":3}})"},
        {"ads_region_android",
         R"({"default":{"maskAdsStatus":7,"bnReload":36000,"bnChangeCl":15,"bnAutoReload":-1,"bnclAutoReload":-1,
 "bnclTypeAutoReload":0,"Sdk_version_show_banner":0,"step_show_banner":"cir:0#re:0",
 "interval_showcl":"1,1000,2","step_show_native":"0,10","giftTotalOfday":100,"giftDeltatime":5,
 "step_show_gift":"cir:0#re:3","special_con":{"type":0,"data":[{"start":1,"end":3,"delta":2,
 "full":"cir:10#re:0","gift":"cir:0#re:0"}]},"cf_open_ad_typen":4,"cf_open_ad_showat":2,
 "cf_open_ad_show_firstopen":1,"cf_open_ad_deltime":30,"cf_open_ad_level_show":1,
 "cf_open_ad_wait_first":60,"cf_type_myopenad":0,"cf_logic_iron":0,
 "is_log_admob_va2af":1,"is_log_admob_va2af_me":1,"ad_va_divide":1000000},
 "us,gb":{"giftDeltatime":3}})"},
        {"ads_region2_android",
         R"({"default":{"full2LevelStartn":3,"full2StartTime":60,"full2SessionTime":120,"full2CountFull":2,
 "full2Deltatime":60,"full2TypeShow":3,"full2Numover":1,"full2Step":"cir:20#re:60,61,21,10",
 "cf_ntfull_click":"30,105,70,2,10,1"}})"},
        {"admob_defaultid_android",
         R"({"admob":{"cf_banner":"ca-app-pub-0000000000000000/1000000001","cf_full":"ca-app-pub-0000000000000000/1000000002",
 "cf_full_img":"ca-app-pub-0000000000000000/1000000003","cf_gift":"ca-app-pub-0000000000000000/1000000004",
 "cf_open":"ca-app-pub-0000000000000000/1000000005"},
 "iron":{"cf_banner":"DefaultBanner","cf_full":"DefaultInterstitial","cf_gift":"DefaultRewardedVideo"}})"},
        {"cf_ids_placement",
         R"({"cf_full":{"full_default":{"idx_high_priority":0,"list":"ca-app-pub-0/2001;ca-app-pub-0/2002;ca-app-pub-0/2003"},
            "full_splash":{"list":"ca-app-pub-0/2004"}},
 "cf_gift":{"gift_default":{"idx_high_priority":0,"list":"ca-app-pub-0/3001;ca-app-pub-0/3002"}},
 "cf_banner":{"bn_default":{"list":"ca-app-pub-0/4001"}},
 "cf_native_cl":{"cl_default":{"list":"ca-app-pub-0/4002"}},
 "cf_nativefull":{"full_default":{"list":"ca-app-pub-0/5001"}},
 "cf_multintfull":{"full_default":{"list":"ca-app-pub-0/5002|ca-app-pub-0/5003|ca-app-pub-0/5004"}},
 "cf_full_img":{"full_default":{"list":"ca-app-pub-0/6001"}},
 "cf_openad":{"openad_default":{"list":"ca-app-pub-0/7001"}}})"},
        {"mytarget_ad_placement",
         R"({"default":{"cf_banner":"1234567;1234568;1234569","cf_full":"2234567;2234568;2234569","cf_gift":"3234567;3234568;3234569"}})"},
        {"yandex_ad_placement",
         R"({"default":{"cf_banner":"R-M-1234567-1;R-M-1234567-2;R-M-1234567-3","cf_full":"R-M-1234567-4;R-M-1234567-5;R-M-1234567-6","cf_gift":"R-M-1234567-7;R-M-1234567-8;R-M-1234567-9"}})"},
    };
    return values;
}

// Each change replaces the whole text of its key; nothing is merged inside the JSON. A test that
// passes a short "ads_full_android" therefore loses the example's default and country members for
// that key, while the keys it does not name keep their example texts.
vendor::remoteconfig::Values withValues(vendor::remoteconfig::Values changes) {
    vendor::remoteconfig::Values values = exampleValues();
    for (auto& [key, text] : changes) values[key] = text;
    return values;
}

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// The defaults describe a device that no special member fits: "fr" is in none of the example's
// country lists and there is no campaign, so the "default" members decide its values.
struct Device {
    std::string country = "fr";
    std::string campaign;  // empty: none known
    int32_t mediaType = 10;
    bool attributionArrived = false;
};

Device inCountry(const char* country) {
    Device device;
    device.country = country;
    return device;
}

// The scene the parser works in: the ad manager with the AdMob adapter and its low line (each over its
// bridge and the scripted Java controller), the device facade, the session, the attribution front and the
// main-thread dispatcher; the front is added by parse().
struct ParserScene {
    // Must stay the first member: the initialisers of the two bridges below call w.add(), and
    // members are initialised in the order of their declaration.
    admob_testing::BridgeWorld w;
    testing_support::VendorWorld vendors;
    mygame::sdk::AdsAdmobMyBridge& bridge = w.add<mygame::sdk::AdsAdmobMyBridge>("AdsAdmobMyBridge");
    AdsAdmobMyLowBridge& lowBridge = w.add<AdsAdmobMyLowBridge>("AdsAdmobMyLowBridge");
    // Plain pointers to components of scene objects, filled in by the constructor. This struct
    // does not delete them.
    mygame::sdk::AdsHelper* helper = nullptr;
    mygame::sdk::AdsAdmobMy* admob = nullptr;
    AdsAdmobMyLow* low = nullptr;
    GameHelper* device = nullptr;
    SDKManager* session = nullptr;
    AppsFlyerHelperScript* attribution = nullptr;

    explicit ParserScene(const Device& d) {
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        device = &engine::GameObject::create("GameHelper").addComponent<GameHelper>();
        engine::GameObject& sessionObject = engine::GameObject::create("SDKManager");
        // The object is switched off while the session component is added, so that
        // flagShowSplashLoading is already 0 when it becomes active.
        sessionObject.setActive(false);
        session = &sessionObject.addComponent<SDKManager>();
        session->flagShowSplashLoading = 0;
        sessionObject.setActive(true);
        attribution = &engine::GameObject::create("AppsFlyerObject").addComponent<AppsFlyerHelperScript>();
        // The manager's adapter references are set before it is created, as the scene sets them.
        engine::GameObject& managerObject = engine::GameObject::create("AdsHelper");
        managerObject.setActive(false);
        helper = &managerObject.addComponent<mygame::sdk::AdsHelper>();
        admob = &engine::GameObject::create("AdsAdmobMy").addComponent<mygame::sdk::AdsAdmobMy>();
        // The links go both ways: each adapter points back to the manager here, and the manager
        // gets its two adapter references below, before it is activated.
        admob->advhelper = helper;
        low = &engine::GameObject::create("AdsAdmobMyLow").addComponent<AdsAdmobMyLow>();
        low->advhelper = helper;
        helper->adsAdmobMy = admob;
        helper->adsAdmobMyLower = low;
        managerObject.setActive(true);
        w.world.step();  // first frames: the adapters build their tables from the built-in lists
        // The device's values are written after the first frame and before parse() adds the front,
        // so they are in place when the members are matched against country, campaign and media
        // type.
        device->countryCode = d.country;
        session->mediaCampain = d.campaign;
        session->mediaType = d.mediaType;
        attribution->isGetData = d.attributionArrived;
    }

    // The front starts, fetches `values`, activates and parses them.
    void parse(const vendor::remoteconfig::Values& values = exampleValues()) {
        // The values must be served before the front is added, because it fetches on its own once
        // it starts. The ten frames cover fetch, activation and parse, so callers can check
        // results as soon as parse() returns.
        vendors.makeReady(values);
        engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        w.world.stepFrames(10);
    }

    // The calls of `method` the AdMob controllers received, as their arguments.
    std::vector<android::JavaArgs> sent(const std::string& method) const {
        // Keeps the order in which the calls were made, so back() is the latest call of that
        // method.
        std::vector<android::JavaArgs> got;
        for (const auto& c : w.controllerCalls())
            if (c.member == method) got.push_back(c.args);
        return got;
    }
    // Dereferences currConfig without a check, so the manager must already have its record. The
    // result is a reference to the live object: a test that needs the value from before parse()
    // has to copy it.
    ObjectAdsCf& live() { return *helper->currConfig; }
    bool logged(const std::string& line) { return w.world.log().contains(line); }
    // Names come in the map's own order, which the tests compare too. A map that was never created
    // and an empty one both give an empty list.
    Strings waiting() const {
        Strings names;
        if (helper->dicWait4Campain)
            for (const auto& [name, config] : *helper->dicWait4Campain) names.push_back(name);
        return names;
    }
    // Null means either that no map exists or that no member has this name. The pointer leads into
    // the map itself, so it should be used before the map changes.
    const ObjectAdsCf* waitingRecord(const std::string& name) const {
        if (!helper->dicWait4Campain) return nullptr;
        for (const auto& [key, config] : *helper->dicWait4Campain)
            if (key == name) return &config;
        return nullptr;
    }
};

// Works for any record type with an adECPM list. A null record, as from a placement that was not
// found, gives an empty list, so a comparison fails with a readable message instead of a crash.
template <class Record>
Strings unitIds(const Record* record) {
    Strings ids;
    if (record)
        for (const auto& item : record->adECPM.list) ids.push_back(item.adsId);
    return ids;
}

// The three members of "ads_full_android" besides "default", in the order of the JSON text. The
// "us,gb" member of "ads_region_android" is not among them.
const Strings kAllWaiting{"vn,th", "ru", "fb_,tiktok"};

// Country members are laid over the default, so a value the member does not name keeps the
// default's. For "vn" the interstitial gap becomes 25 s, that is 25000, while the rewarded gap
// stays at the default's 5000.
TEST(RemoteAdConfiguration, CountryMembersApplyOverTheDefaultForTheDeviceCountry) {
    struct Case {
        const char* country;
        int32_t fullDeltatime;  // ms
        const char* stepShowFull;
        int32_t giftDeltatime;  // ms
        const char* countrycode;
        const char* appliedLine;  // the interstitial member applied to the live record besides "default"
    };
    // "us" and "gb" match in the region section alone: giftDeltatime drops from 5000 to 3000 and
    // countrycode takes the device's country, while the interstitial values stay at the default's.
    // That is why they have no applied line. A country without a member leaves countrycode at
    // "default".
    const Case cases[] = {
        {"vn", 25000, "cir:0#re:10", 5000, "vn", "mysdk: fir parserConfig ads full applied=vn,th country=vn"},
        {"th", 25000, "cir:0#re:10", 5000, "th", "mysdk: fir parserConfig ads full applied=vn,th country=th"},
        {"ru", 30000, "cir:8,0#re:0,10", 5000, "ru", "mysdk: fir parserConfig ads full applied=ru country=ru"},
        {"us", 30000, "cir:0,3#re:0,10", 3000, "us", nullptr},
        {"gb", 30000, "cir:0,3#re:0,10", 3000, "gb", nullptr},
        {"fr", 30000, "cir:0,3#re:0,10", 5000, "default", nullptr},
        // Items are compared whole: "fb_,tiktok" is no member for the country "to", nor "vn,th" for "v".
        {"to", 30000, "cir:0,3#re:0,10", 5000, "default", nullptr},
        {"v", 30000, "cir:0,3#re:0,10", 5000, "default", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        ParserScene scene(inCountry(c.country));
        scene.parse();
        // The closing line shows that the parse ran to its end. Without it the value checks below
        // would say little, so the test stops here.
        ASSERT_TRUE(scene.logged("mysdk: fir parserConfig1"));
        EXPECT_FALSE(scene.logged("mysdk: fir ex="));
        ObjectAdsCf& live = scene.live();
        EXPECT_EQ(live.fullDeltatime, c.fullDeltatime);
        EXPECT_EQ(live.stepShowFull, c.stepShowFull);
        EXPECT_EQ(live.giftDeltatime, c.giftDeltatime);
        EXPECT_EQ(live.countrycode, c.countrycode);
        EXPECT_EQ(live.fullLevelStart, 2) << "the campaign member is not the device's";
        // Applied through the orchestrator: stored for the next start.
        EXPECT_EQ(prefs().getInt("cf_fullDeltatime", 0), c.fullDeltatime);
        EXPECT_EQ(prefs().getInt("cf_giftDeltatime", 0), c.giftDeltatime);
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig ads country=default"));
        // The null check is needed because logged() takes a std::string, and building one from a
        // null pointer is undefined.
        if (c.appliedLine) {
            EXPECT_TRUE(scene.logged(c.appliedLine));
        }
        // No attribution data yet: every member that is not the device's waits for the campaign, and the
        // device's own waits as applied ("default" is not the first to create the map).
        EXPECT_EQ(scene.waiting(), kAllWaiting);
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig ads full wait4campain=fb_,tiktok"));
    }
}

// No country or campaign member fits "fr", so the checks below see the default members alone. List
// lengths follow the separators in the example texts.
TEST(RemoteAdConfiguration, TheDefaultMembersFillEveryTableAndTheRevenueSettings) {
    ParserScene scene(inCountry("fr"));
    scene.parse();
    ObjectAdsCf& cf = scene.live();
    // Interstitials.
    EXPECT_EQ(cf.fullTotalOfday, 40);
    // 30 s in the example, held as 30000 ms; the image gap on the next line goes from 90 to 90000
    // in the same way.
    EXPECT_EQ(cf.fullTimeStart, 30000);
    EXPECT_EQ(cf.fullImgDeltatime, 90000);
    EXPECT_EQ(cf.fullDefaultNumover, 1);
    // "1,5,2;6,1000,1" is split at the semicolon into two intervals.
    EXPECT_EQ(cf.fullListIntervalShow.size(), 2u);
    // Here the entries are separated by "&" and the semicolon divides the fields within one. The
    // second entry, "4;999;cir:3,0#re:0,10", therefore starts at level 4. The size is asserted
    // first because index 1 is read next.
    ASSERT_EQ(cf.fullListStepLevelShow.size(), 2u);
    EXPECT_EQ(cf.fullListStepLevelShow[1].startlevel, 4);
    // Banners, rewarded, app-open, native and the special condition.
    EXPECT_EQ(cf.maskAdsStatus, 7);
    EXPECT_EQ(cf.bnStepShowCircle, Keys{0});
    EXPECT_EQ(cf.nativeStepShow, (Keys{0, 10}));
    EXPECT_EQ(cf.clListIntervalShow.size(), 1u);
    EXPECT_EQ(cf.giftTotalOfday, 100);
    EXPECT_EQ(cf.stepShowGift, "cir:0#re:3");
    EXPECT_EQ(cf.OpenAdShowat, 2);
    // This wait stays in seconds, 60 as sent, unlike the second line's start and session times
    // below, which become 60000 and 120000.
    EXPECT_EQ(cf.OpenAdTimeWaitShowFirst, 60);
    ASSERT_EQ(cf.listSpecialShow.size(), 1u);
    // The second line.
    EXPECT_EQ(cf.full2LevelStart, 3);
    EXPECT_EQ(cf.full2Starttime, 60000);
    EXPECT_EQ(cf.full2Sessiontime, 120000);
    EXPECT_EQ(cf.full2Deltatime, 60000);
    EXPECT_EQ(cf.full2StepShow, "cir:20#re:60,61,21,10");
    // Revenue settings, live and stored.
    EXPECT_EQ(FIRhelper::AdmobRevenewDivide(), 1000000);
    EXPECT_EQ(prefs().getInt("ad_va_divide", 0), 1000000);
    // The fallback of -1 keeps a key that was never stored apart from a stored 0.
    EXPECT_EQ(prefs().getInt("is_log_admob_va2af", -1), 1);
    EXPECT_EQ(prefs().getInt("is_log_admob_va2af_me", -1), 1);
}

TEST(RemoteAdConfiguration, TheOpenLogicAndTheIronSourceSwitch) {
    struct Case {
        const char* what;
        int32_t mediaType;
        int32_t iron;  // stored and in force
    };
    // Both installs receive the same cf_logic_iron of 1. It takes effect for media type 6, while
    // for media type 10 it ends as 0, both in the store and in the manager.
    const Case cases[] = {{"an ironSource install", 6, 1}, {"another media source", 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device;
        device.mediaType = c.mediaType;
        ParserScene scene(device);
        // This text replaces the whole region section, so cf_open_newlogicn and cf_logic_iron are
        // the only region values in this parse.
        scene.parse(withValues({{"ads_region_android", R"({"default":{"cf_open_newlogicn":13,"cf_logic_iron":1}})"}}));
        EXPECT_EQ(prefs().getInt("mem_cf_login_iron", -1), c.iron);
        EXPECT_EQ(scene.helper->statusLogicIron, c.iron);
        // Kept under the key the orchestrator reads at its next start too.
        EXPECT_EQ(prefs().getInt("cf_open_newlogicn", 0), 13);
        EXPECT_EQ(prefs().getInt("cf_open_newlogic", 0), 13);
        EXPECT_EQ(scene.helper->isNewlogFirtOpen, 13);
    }
}

TEST(RemoteAdConfiguration, CampaignMembersApplyByPrefixOfTheInstallsCampaign) {
    struct Case {
        const char* what;
        const char* campaign;
        bool arrived;
        int32_t fullDeltatime;
        int32_t fullLevelStart;
        const char* mediaCampain;
        Strings waiting;
    };
    // "FB_summer" is compared in lower case and begins with "fb_", so 45 s becomes 45000 and the
    // start level 3. "fb_" alone would fit the same item but is too short to count as a campaign.
    // Once attribution data has arrived, no member is left waiting, whether or not one matched.
    const Case cases[] = {
        {"a prefix, either case", "FB_summer", true, 45000, 3, "fb_summer", {}},
        {"the second item", "tiktok_ads", true, 45000, 3, "tiktok_ads", {}},
        {"no member's prefix: skipped", "unity_ads", true, 30000, 2, "default", {}},
        {"a campaign of 3 characters is none", "fb_", true, 30000, 2, "default", {}},
        {"before the attribution data the match also waits", "fb_summer", false, 45000, 3, "fb_summer", kAllWaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device;
        device.campaign = c.campaign;
        device.attributionArrived = c.arrived;
        ParserScene scene(device);
        scene.parse();
        EXPECT_EQ(scene.live().fullDeltatime, c.fullDeltatime);
        EXPECT_EQ(scene.live().fullLevelStart, c.fullLevelStart);
        EXPECT_EQ(scene.live().mediaCampain, c.mediaCampain);
        EXPECT_EQ(scene.waiting(), c.waiting);
    }
}

TEST(RemoteAdConfiguration, EachMemberIsTestedForTheCampaignOnItsOwn) {
    // Before the attribution data: the matching member goes to the live record, the next one only to a
    // copy that waits, made from the live record as it is then.
    {
        Device device;
        device.campaign = "abcdef";
        ParserScene scene(device);
        // "abc" is a prefix of the campaign "abcdef" and "zzz" is not. The live record must stay
        // at 50000 although "zzz" is parsed after it; its 60000 may appear in the waiting copy
        // alone.
        scene.parse(withValues({{"ads_full_android", R"({"abc":{"fullDeltatime":50},"zzz":{"fullDeltatime":60}})"}}));
        EXPECT_EQ(scene.live().fullDeltatime, 50000);
        EXPECT_EQ(scene.waiting(), (Strings{"abc", "zzz"}));
        // Checked before the pointer is dereferenced below, since waitingRecord() returns null for
        // a name it does not find.
        ASSERT_NE(scene.waitingRecord("zzz"), nullptr);
        EXPECT_EQ(scene.waitingRecord("zzz")->fullDeltatime, 60000);
        EXPECT_EQ(scene.waitingRecord("abc")->fullDeltatime, 50000);
    }
    // After it: the section ends at the campaign's member.
    {
        Device device;
        device.campaign = "abcdef";
        device.attributionArrived = true;
        ParserScene scene(device);
        // "abc" stands before "default" on purpose. If the section went on after the campaign's
        // member, the default would overwrite 50000 with 70000.
        scene.parse(withValues({{"ads_full_android", R"({"abc":{"fullDeltatime":50},"default":{"fullDeltatime":70}})"}}));
        EXPECT_EQ(scene.live().fullDeltatime, 50000);
        EXPECT_FALSE(scene.logged("mysdk: fir parserConfig ads full=default"));
    }
}

TEST(RemoteAdConfiguration, PlacementListsAndDefaultIdsReachTheAdMobAdapterAndItsLowLine) {
    ParserScene scene(inCountry("vn"));
    scene.parse();
    ASSERT_TRUE(scene.logged("mysdk: fir parserConfig1"));
    ObjectAdsCf& cf = scene.live();
    // The JSON object is flattened into "name,index,list" entries joined by "#". "full_default"
    // carries its idx_high_priority of 0; "full_splash" has none and gets -1.
    EXPECT_EQ(cf.adCfPlacementFull,
              "full_default,0,ca-app-pub-0/2001;ca-app-pub-0/2002;ca-app-pub-0/2003#full_splash,-1,ca-app-pub-0/2004");
    EXPECT_EQ(cf.adCfPlacementGift, "gift_default,0,ca-app-pub-0/3001;ca-app-pub-0/3002");
    // The "|" between these ids passes through unchanged.
    EXPECT_EQ(cf.adCfPlacementMNtFull, "full_default,-1,ca-app-pub-0/5002|ca-app-pub-0/5003|ca-app-pub-0/5004");
    EXPECT_EQ(prefs().getString("cf_placement_openad", ""), "openad_default,-1,ca-app-pub-0/7001");

    // The adapter re-read its tables from the new lists.
    auto& admob = *scene.admob;
    const Strings full = unitIds(admob.dicPLFull.find("full_default"));
    // Guards the iterator arithmetic below, where begin() + 3 needs at least three entries. The
    // table may hold more ids after the new ones, so just the first three are compared.
    ASSERT_GE(full.size(), 3u);
    EXPECT_EQ(Strings(full.begin(), full.begin() + 3),
              (Strings{"ca-app-pub-0/2001", "ca-app-pub-0/2002", "ca-app-pub-0/2003"}));
    EXPECT_EQ(unitIds(admob.dicPLGift.find("gift_default")).front(), "ca-app-pub-0/3001");
    EXPECT_EQ(unitIds(admob.dicPLOpenAd.find("openad_default")).front(), "ca-app-pub-0/7001");
    EXPECT_TRUE(scene.logged("mysdk: ads admob rcv new full"));

    // The low line: stored and added to its table.
    EXPECT_EQ(prefs().getString(AdsAdmobMyLow::StoredListKey, ""), "full_default,-1,ca-app-pub-0/6001");
    const Strings low = unitIds(scene.low->dicPLFull.find("full_default"));
    // For the low line the position does not matter: the new id is added to whatever the table
    // already holds, so it is enough that it occurs.
    EXPECT_NE(std::find(low.begin(), low.end(), "ca-app-pub-0/6001"), low.end());

    // Default ids: the adapter's, the stored open and image ids; the ironSource member names an adapter
    // this scene lacks and is skipped.
    EXPECT_EQ(admob.getFullId(), "ca-app-pub-0000000000000000/1000000002");
    EXPECT_EQ(admob.getGiftId(), "ca-app-pub-0000000000000000/1000000004");
    EXPECT_EQ(prefs().getString("mem_df0_bn_id", ""), "ca-app-pub-0000000000000000/1000000001");
    EXPECT_EQ(prefs().getString("mem_df0_open_id", ""), "ca-app-pub-0000000000000000/1000000005");
    EXPECT_EQ(prefs().getString("mem_df_full_img_id", ""), "ca-app-pub-0000000000000000/1000000003");
    EXPECT_TRUE(scene.logged("mysdk: fir parserConfig defaultid iron skipped"));

    // The native full-screen click setting: stored and sent to the controller.
    EXPECT_EQ(prefs().getString("mem_cf_ntfull_lic", ""), "30,105,70,2,10,1");
    using admob_testing::B;
    using admob_testing::I;
    // The stored text "30,105,70,2,10,1" is sent as five integers and a boolean, its last 1
    // becoming true. The latest call is the one compared, because the controllers may have
    // received the setting earlier as well.
    const auto sent = scene.sent("setCfNtFull");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (android::JavaArgs{I(30), I(105), I(70), I(2), I(10), B(true)}));
}

TEST(RemoteAdConfiguration, TheInSceneUnitsEmptyAndUnknownFormatsOfThePlacementLists) {
    ParserScene scene(inCountry("fr"));
    // A copy taken before the parse. An empty "cf_full" object must leave the list as it was, not
    // clear it.
    const std::string builtInFull = scene.live().adCfPlacementFull;
    // A live Google in-scene helper (its pool set-up makes it Instance()) gets the new units at once.
    auto& google = engine::GameObject::create("GoogleHelper").addComponent<mygame::sdk::GoogleHelper>();
    google.onAwake();
    scene.parse(withValues({{"cf_ids_placement",
                             R"({"cf_full":{},"cf_unknown":5,"cf_immersive":{"a":{"list":"u1;u2"},"b":{"list":"u3"}}})"}}));
    EXPECT_EQ(scene.live().adCfPlacementFull, builtInFull);
    // The placement names "a" and "b" are not kept. Ids within a placement stay joined by ";" and
    // the placements are joined by "#", which the helper turns back into two groups, u1 with u2
    // and u3 alone.
    EXPECT_EQ(prefs().getString("mem_list_immirsive", ""), "u1;u2#u3");
    ASSERT_EQ(google.listIds.size(), 2u);
    EXPECT_EQ(google.listIds[0].ids, (Strings{"u1", "u2"}));
    EXPECT_EQ(google.listIds[1].ids, (Strings{"u3"}));
    EXPECT_TRUE(scene.logged("mysdk: fir parserConfig1")) << "an unknown format is ignored whatever it holds";
}

// The floor texts are stored exactly as sent, one key per format and network. With the example
// values they come from the "default" member.
TEST(RemoteAdConfiguration, MyTargetAndYandexFloorListsAreStoredForTheirAdapters) {
    {
        ParserScene scene(inCountry("fr"));
        scene.parse();
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig mytarget ecpm floor country=default"));
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig yandex ecpm floor country=default"));
        EXPECT_EQ(prefs().getString("mytarget_banner_floor_ecpm", ""), "1234567;1234568;1234569");
        EXPECT_EQ(prefs().getString("mytarget_full_floor_ecpm", ""), "2234567;2234568;2234569");
        EXPECT_EQ(prefs().getString("mytarget_gift_floor_ecpm", ""), "3234567;3234568;3234569");
        EXPECT_EQ(prefs().getString("yandex_banner_floor_ecpm", ""), "R-M-1234567-1;R-M-1234567-2;R-M-1234567-3");
        EXPECT_EQ(prefs().getString("yandex_full_floor_ecpm", ""), "R-M-1234567-4;R-M-1234567-5;R-M-1234567-6");
        EXPECT_EQ(prefs().getString("yandex_gift_floor_ecpm", ""), "R-M-1234567-7;R-M-1234567-8;R-M-1234567-9");
    }
    // The device's member overwrites what it holds; a list that is not a text is refused and kept.
    {
        ParserScene scene(inCountry("vn"));
        // For "vn" the default is applied first and the country's member over it: cf_full goes
        // from "1;2;3" to "7;8;9". The number 5 for cf_gift is refused, so "4;5;6" from the
        // default remains.
        scene.parse(withValues({{"mytarget_ad_placement",
                                 R"({"default":{"cf_full":"1;2;3","cf_gift":"4;5;6"},"vn":{"cf_full":"7;8;9","cf_gift":5}})"}}));
        EXPECT_EQ(scene.live().mytargetStepFloorECPMFull, "7;8;9");
        EXPECT_EQ(scene.live().mytargetStepFloorECPMGift, "4;5;6");
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig mytarget_ad_placement vn cf_gift is not a text, kept"));
        // A floor list of the wrong type costs just that one list, and the parse still reaches its
        // closing line. Elsewhere, as with a default id that is a number, a wrong type ends the
        // parse.
        EXPECT_TRUE(scene.logged("mysdk: fir parserConfig1"));
    }
}

// Rounding comes before the change to milliseconds: 2.5 s rounds to the even 2 and gives 2000, not
// 2500, and 3.5 s rounds to 4 and gives 4000.
TEST(RemoteAdConfiguration, NumbersRoundHalfToEvenAndEmptyTextsChangeNothing) {
    ParserScene scene(inCountry("fr"));
    // Copied before the parse, so that the comparison at the end is against the old value and not
    // the live field itself.
    const std::string storedStep = scene.live().stepShowFull;
    scene.parse(withValues({{"ads_full_android",
                             R"({"default":{"fullDeltatime":2.5,"fullImgDeltatime":3.5,"step_show_full":""}})"}}));
    EXPECT_EQ(scene.live().fullDeltatime, 2000);
    EXPECT_EQ(scene.live().fullImgDeltatime, 4000);
    EXPECT_EQ(scene.live().stepShowFull, storedStep);
}

TEST(RemoteAdConfiguration, AValueOfTheWrongShapeEndsTheParse) {
    struct Case {
        const char* what;
        vendor::remoteconfig::Values change;
        const char* error;
    };
    // Each case changes one key and names the line that must be logged. For the overflow case,
    // 3000000 s would be 3000000000 ms, above the 32-bit limit of 2147483647. The text "40" is
    // refused even though it reads as a number.
    const Case cases[] = {
        {"a placement without its list",
         {{"cf_ids_placement", R"({"cf_full":{"full_default":{"idx_high_priority":0}}})"}},
         "mysdk: fir ex=cf_ids_placement cf_full full_default has no \"list\""},
        {"a number given as a text", {{"ads_full_android", R"({"default":{"fullDeltatime":"40"}})"}},
         "mysdk: fir ex=fullDeltatime is not a 32-bit integer"},
        {"seconds beyond 32 bits of milliseconds", {{"ads_full_android", R"({"default":{"fullDeltatime":3000000}})"}},
         "mysdk: fir ex=fullDeltatime 3000000 s does not fit in milliseconds"},
        {"a value that is no JSON", {{"ads_region2_android", "{default"}}, "mysdk: fir ex=ads_region2_android does not read"},
        {"a member that is not an object", {{"ads_region_android", R"({"default":[1]})"}},
         "mysdk: fir ex=ads_region_android member default is list, not an object"},
        {"an id that is not a text", {{"admob_defaultid_android", R"({"admob":{"cf_full":12345}})"}},
         "mysdk: fir ex=admob_defaultid_android admob cf_full is number, not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParserScene scene(inCountry("fr"));
        vendor::remoteconfig::Values values = withValues(c.change);
        // A marker for a later parser: a run that reaches it stores 77, as the last test shows, so
        // reading 0 afterwards proves that the parse stopped before it.
        values["cf_time_adsfull_ingame"] = "77";
        scene.parse(values);
        EXPECT_TRUE(scene.logged(c.error));
        // The rest of the run does not happen: no application, no later parser, no closing line.
        EXPECT_FALSE(scene.logged("mysdk: fir parserConfig1"));
        EXPECT_EQ(prefs().getInt("cf_time_adsfull_ingame", 0), 0);
        // Compared with the example's list rather than with an empty text, so the check holds
        // whatever floor list the store had before, as long as the example's was not applied.
        EXPECT_NE(prefs().getString("mytarget_full_floor_ecpm", ""), "2234567;2234568;2234569");
    }
}

// ParserScene cannot be used here because its constructor always creates the manager, so the world
// is put together by hand with just the dispatcher and the front.
TEST(RemoteAdConfiguration, WithoutTheAdManagerOnlyTheOtherParsersRun) {
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
    vendor::remoteconfig::Values values = exampleValues();
    // The same marker as in the test above, here expected to be stored: a missing manager skips
    // the ad sections but does not end the run, which still logs its closing line.
    values["cf_time_adsfull_ingame"] = "77";
    vendors.makeReady(values);
    engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
    world.stepFrames(10);
    EXPECT_TRUE(world.log().contains("mysdk: fir parserConfig no ad manager"));
    EXPECT_EQ(prefs().getInt("cf_time_adsfull_ingame", 0), 77);
    EXPECT_TRUE(world.log().contains("mysdk: fir parserConfig1"));
}

}  // namespace
