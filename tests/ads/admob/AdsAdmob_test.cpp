// The disabled direct AdMob adapter: every load answers AD_LOAD_FAIL once, every show false, and its
// tables are built from the configuration in force.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/admob/AdsAdmob.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdsAdmob;

// Members are built in declaration order, so the test world is up before the three components are
// created and is torn down after the references go. The constructor links the adapter to the
// helper by hand. The tests then change placement lists through helper.currConfig, and the adapter
// must see those same lists.
struct AdmobWorld {
    testing_support::TestWorld world;
    mygame::sdk::AdsProcessCB& queue =
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    mygame::sdk::AdsHelper& helper = engine::GameObject::create("AdsHelper").addComponent<mygame::sdk::AdsHelper>();
    AdsAdmob& ads = engine::GameObject::create("AdsAdmob").addComponent<AdsAdmob>();
    AdmobWorld() { ads.advhelper = &helper; }
};

// Flattens a table into placement names in record order, so comparing the result checks order and
// duplicates as well as membership. An empty table gives an empty vector.
template <class T>
std::vector<std::string> names(const mygame::sdk::AdPlacementTable<T>& table) {
    std::vector<std::string> out;
    for (const auto& r : table.records()) out.push_back(r->placement);
    return out;
}

TEST(AdsAdmob, EveryLoadFailsOnceAndEveryShowAnswersFalse) {
    AdmobWorld w;
    struct Row {
        const char* name;
        std::function<bool(AdsAdmob&, AdCallBack)> run;  // the show's answer; false for a load
    };
    // Fits a load that takes a record, not a callback, to the Row signature. Both records carry
    // the same callback because the wrapped call picks just one of them. They are locals and die
    // before the caller steps the world, so a load must take what it needs from the record before
    // it returns.
    const auto viaRecord = [](auto tryLoad) {
        return [tryLoad](AdsAdmob& a, AdCallBack cb) {
            AdPlacementBanner banner;
            AdPlacementFull full;
            banner.cbLoad = cb;
            full.cbLoad = cb;
            tryLoad(a, banner, full);
            return false;
        };
    };
    // The banner-like and native shows sit here with the loads because they do both things: they
    // answer false and also send AD_LOAD_FAIL to their callback.
    const Row loads[] = {
        {"loadBanner", [](AdsAdmob& a, AdCallBack cb) { a.loadBanner("bn_default", cb); return false; }},
        {"loadCollapseBanner", [](AdsAdmob& a, AdCallBack cb) { a.loadCollapseBanner("cl_default", cb); return false; }},
        {"loadRectBanner", [](AdsAdmob& a, AdCallBack cb) { a.loadRectBanner("rect_default", cb); return false; }},
        {"loadFull", [](AdsAdmob& a, AdCallBack cb) { a.loadFull("full_default", cb); return false; }},
        {"loadGift", [](AdsAdmob& a, AdCallBack cb) { a.loadGift("gift_default", cb); return false; }},
        {"loadOpenAd", [](AdsAdmob& a, AdCallBack cb) { a.loadOpenAd("openad_default", cb); return false; }},
        {"tryLoadBanner", viaRecord([](AdsAdmob& a, AdPlacementBanner& b, AdPlacementFull&) { a.tryLoadBanner(&b); })},
        {"tryLoadCollapseBanner",
         viaRecord([](AdsAdmob& a, AdPlacementBanner& b, AdPlacementFull&) { a.tryLoadCollapseBanner(&b); })},
        {"tryLoadRectBanner", viaRecord([](AdsAdmob& a, AdPlacementBanner& b, AdPlacementFull&) { a.tryLoadRectBanner(&b); })},
        {"tryLoadFull", viaRecord([](AdsAdmob& a, AdPlacementBanner&, AdPlacementFull& f) { a.tryLoadFull(&f); })},
        {"tryloadGift", viaRecord([](AdsAdmob& a, AdPlacementBanner&, AdPlacementFull& f) { a.tryloadGift(&f); })},
        {"showBanner", [](AdsAdmob& a, AdCallBack cb) { return a.showBanner("bn_default", 0, 320, 50, cb, 0.0f, false); }},
        {"showCollapseBanner", [](AdsAdmob& a, AdCallBack cb) { return a.showCollapseBanner("cl_default", 0, 320, 50, 0.0f, cb); }},
        {"showRectBanner",
         [](AdsAdmob& a, AdCallBack cb) { return a.showRectBanner("rect_default", 0, 300.0f, 250, 0.0f, 0.0f, cb); }},
        {"showNative", [](AdsAdmob& a, AdCallBack cb) { return a.showNative("nt_default", nullptr, false, cb); }},
    };
    // The vector is declared inside the loop, so each row starts empty. The callback holds it by
    // reference, so the step that delivers the answer has to run before the row ends.
    for (const Row& row : loads) {
        SCOPED_TRACE(row.name);
        std::vector<AD_State> got;
        EXPECT_FALSE(row.run(w.ads, [&got](AD_State s) { got.push_back(s); }));
        w.world.step();
        // Comparing whole vectors rejects a second answer or an extra state as well as a missing
        // one.
        EXPECT_EQ(got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_FALSE(row.run(w.ads, nullptr));  // no callback: nothing to answer, nothing breaks
    }

    // These shows differ from the ones above: their callback stays silent even after a step.
    // showFull is passed true as its second argument, which is the value read back from isFull2
    // below.
    const Row shows[] = {
        {"showFull", [](AdsAdmob& a, AdCallBack cb) { return a.showFull("full_default", true, 0.0f, cb); }},
        {"showGift", [](AdsAdmob& a, AdCallBack cb) { return a.showGift("gift_default", 0.0f, cb); }},
        {"showOpenAd", [](AdsAdmob& a, AdCallBack cb) { return a.showOpenAd("openad_default", false, false, cb); }},
        {"showNativeFull", [](AdsAdmob& a, AdCallBack cb) { return a.showNativeFull("full_default", false, false, 5, 0, false, cb); }},
    };
    for (const Row& row : shows) {
        SCOPED_TRACE(row.name);
        std::vector<AD_State> got;
        EXPECT_FALSE(row.run(w.ads, [&got](AD_State s) { got.push_back(s); }));
        w.world.step();
        EXPECT_TRUE(got.empty());
    }
    EXPECT_TRUE(w.ads.isFull2);  // showFull notes the second-show flag it was given
    // The loads above asked for these same placements, so zero here shows that none of them left
    // an ad counted as loaded.
    EXPECT_EQ(w.ads.getFullLoaded("full_default"), 0);
    EXPECT_EQ(w.ads.getGiftLoaded("gift_default"), 0);
    EXPECT_EQ(w.ads.getname(), "adsmob");
}

TEST(AdsAdmob, InitBuildsItsTablesFromTheConfigurationAndStaysDisabled) {
    struct Row {
        const char* name;
        int adsType;
        const char* bannerList;  // the configuration's banner list
        const char* rectList;    // and its rectangle list
        // Expected placement names in table order. The full list leaves out the configured
        // full_splash, which the loop puts in front for each row.
        std::vector<std::string> banner, collapse, rect, full, gift;
    };
    const std::string id = "ca-app-pub-3333333333333333/4000000001";
    // Entries are split by # and fields by commas. The second field of bn_bad is text where a
    // number belongs, so that entry is dropped with a log line, and the expected table is bn_home
    // followed by the built-in bn_default.
    const std::string bannerList = "bn_home,1," + id + "#bn_bad,x," + id;
    const std::string rectList = "rect_home,-1," + id;
    const Row rows[] = {
        {"network type 0, no configured lists", 0, "", "", {}, {}, {}, {"full_default"}, {"gift_default"}},
        // The rectangle table takes the collapsible's built-in entry.
        {"network type 0, configured banner and rectangle lists", 0, bannerList.c_str(), rectList.c_str(),
         {"bn_home", "bn_default"}, {}, {"rect_home", "cl_default"}, {"full_default"}, {"gift_default"}},
        {"another network type", 10, "", "", {"full_default"}, {"full_default"}, {}, {"full_default"}, {"gift_default"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row gives empty tables and an empty log. The log check at the end
        // of the loop needs this, since it also asserts that the message is absent.
        AdmobWorld w;
        w.ads.adsType = row.adsType;
        w.helper.currConfig->adCfPlacementBanner = row.bannerList;
        // With the collapsible list emptied, the names expected in the collapsible table can come
        // only from built-in entries.
        w.helper.currConfig->adCfPlacementCollapse.clear();
        w.helper.currConfig->adCfPlacementRect = row.rectList;
        w.helper.currConfig->adCfPlacementFull = "full_splash,-1," + id;
        // The checks follow both calls, so the test does not fix which of the two fills a given
        // table.
        w.ads.InitAds();
        w.ads.AdsAwake();
        EXPECT_EQ(names(w.ads.dicPLBanner), row.banner);
        EXPECT_EQ(names(w.ads.dicPLCl), row.collapse);
        EXPECT_EQ(names(w.ads.dicPLRect), row.rect);
        std::vector<std::string> full = {"full_splash"};
        full.insert(full.end(), row.full.begin(), row.full.end());
        EXPECT_EQ(names(w.ads.dicPLFull), full);
        EXPECT_EQ(names(w.ads.dicPLGift), row.gift);
        EXPECT_FALSE(w.ads.isEnable);
        EXPECT_EQ(w.ads.fullAdNetwork, "admob");
        if (row.adsType != 0) {
            // Its own collapsible id is empty: the record has no unit.
            EXPECT_TRUE(w.ads.dicPLCl.find("full_default")->adECPM.list.empty());
        }
        // Compares two booleans, so the message must appear for the row whose list holds bn_bad
        // and must be missing for the rows with an empty list.
        EXPECT_EQ(w.world.log().contains("bn initBanner ex="), std::string(row.bannerList).find("bn_bad") != std::string::npos);
    }
}

TEST(AdsAdmob, ABannerRebuildWaitsWhileTheLastAskedBannerLoads) {
    AdmobWorld w;
    w.helper.currConfig->adCfPlacementBanner = "bn_home,-1,ca-app-pub-3333333333333333/4000000001";
    w.ads.initBanner();
    // The two settings work together: the helper names bn_home as the last placement asked for,
    // and the record of that name is marked as loading.
    w.helper.memPlacementBn = "bn_home";
    w.ads.dicPLBanner.find("bn_home")->isLoading = true;
    // A rebuild from the emptied list would drop bn_home, so finding it in the table afterwards
    // shows that the old table was kept.
    w.helper.currConfig->adCfPlacementBanner.clear();
    w.ads.initBanner();
    EXPECT_TRUE(w.ads.waitReinitBanner);
    EXPECT_EQ(names(w.ads.dicPLBanner), (std::vector<std::string>{"bn_home", "bn_default"}));  // untouched
    EXPECT_TRUE(w.world.log().contains("mysdk: ads admob0 bn initBanner waitReinitBanner isprocessing"));
}

}  // namespace
