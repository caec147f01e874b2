// The Yandex adapter over the real bridge with a recording controller: the cases it shares with the
// myTarget adapter, its accepted show clearing the loaded flag (a load during the show walks anew and
// the show's close leaves that load alone; a refused show leaves the running show's callback alone), and
// its own log lines.
#include <gtest/gtest.h>

#include "ads/bridge/AdsMyYandexBridge.h"
#include "ads/networks/AdsMyYandex.h"
#include "tests/ads/networks/AdsMyTargetAndYandexCases.h"

namespace floorlist_testing {

struct MyYandexNet {
    using Adapter = mygame::sdk::AdsMyYandex;
    using Bridge = mygame::sdk::AdsMyYandexBridge;
    using IF = mygame::sdk::AdsMyYandexIF;
    static constexpr const char* objectName = "AdsMyYandex";
    static constexpr const char* name = "myYandex";
    static constexpr const char* adNetwork = "yandex";
    static constexpr int key = 9;
    static constexpr bool clearsLoadedOnShow = true;
    static constexpr std::string ObjectAdsCf::*bannerFloors = &ObjectAdsCf::yandexStepFloorECPMBanner;
    static constexpr std::string ObjectAdsCf::*fullFloors = &ObjectAdsCf::yandexStepFloorECPMFull;
    static constexpr std::string ObjectAdsCf::*giftFloors = &ObjectAdsCf::yandexStepFloorECPMGift;
    static IF*& target(Bridge& b) { return b.adsMyYandexIF; }
    static engine::Weak<mygame::sdk::AdsBase>& reference(mygame::sdk::AdsHelper& h) { return h.adsMyYandex; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(MyYandex, FloorListCases, ::testing::Types<MyYandexNet>);

namespace {

using S = AD_State;

// An accepted show clears the loaded flag at once: readiness 0, a drop sends nothing, a load walks anew
// from the first id; the show's close leaves that load's result alone, and a show refused meanwhile
// leaves the running show's callback alone.
TEST(AdsMyYandex, AcceptedShowClearsTheLoadedFlag) {
    for (const auto& f : formats<MyYandexNet>()) {
        SCOPED_TRACE(f.name);
        NetWorld<MyYandexNet> w(&kFloors);
        loadFirst(w, f);
        States show, load, refused;
        ASSERT_TRUE(f.show(*w.ads, 0.0f, show.cb()));
        EXPECT_EQ(f.loaded(*w.ads), 0);
        f.clear(*w.ads);
        EXPECT_EQ(w.controller.count(f.clearCmd), 0u);
        f.reportShowed(*w.bridge);
        w.step();
        f.load(*w.ads, load.cb());
        EXPECT_EQ(w.controller.firstArgs(f.loadCmd), (std::vector<std::string>{f.ids[0], f.ids[0]}));
        EXPECT_FALSE(f.show(*w.ads, 0.0f, refused.cb()));
        f.reportLoaded(*w.bridge);
        w.step();
        EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_OK});
        f.reportDismissed(*w.bridge);
        w.step();
        EXPECT_EQ(f.loaded(*w.ads), 1) << "the close leaves the newer load alone";
        EXPECT_EQ(show.got.front(), S::AD_SHOW);
        EXPECT_EQ(show.got.back(), S::AD_CLOSE);
        EXPECT_TRUE(refused.got.empty());
    }
    // A close arriving while the newer load is still out leaves it loading.
    NetWorld<MyYandexNet> w(&kFloors);
    const auto f = formats<MyYandexNet>()[0];
    loadFirst(w, f);
    ASSERT_TRUE(f.show(*w.ads, 0.0f, nullptr));
    States load;
    f.load(*w.ads, load.cb());
    f.reportFailedToShow(*w.bridge, "gone");
    w.step();
    EXPECT_TRUE(w.ads->dicPLFull.find("full_default")->isLoading);
    f.reportLoaded(*w.bridge);
    w.step();
    EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_OK});
}

// Log lines where the Yandex adapter writes its own.
TEST(AdsMyYandex, LogLines) {
    NetWorld<MyYandexNet> w(&kFloors);
    w.ads->loadBanner("bn_default", nullptr);
    for (int i = 0; i < 3; ++i) {
        w.bridge->onBannerLoadFail("e1");
        w.step();
    }
    w.ads->loadFull("full_default", nullptr);
    w.bridge->onFullLoaded();
    w.step();
    w.ads->loadGift("gift_default", nullptr);
    w.bridge->onGiftLoaded();
    w.step();
    w.ads->showFull("full_default", false, 0.0f, nullptr);
    w.ads->showGift("gift_default", 2.0f, nullptr);
    w.bridge->onGiftShowed();
    w.bridge->onGiftReward();
    w.bridge->onGiftDismissed();
    w.step();
    for (const char* line : {
             "ads bn myYandex loadBanner",
             "ads bn myYandex OnBannerAdLoadFailedEvent=e1",
             "ads bn myYandex OnBannerAdLoadFailedEvent finish2 load-2-3",
             "ads full full_default myYandex loadFull type=9",
             "ads myYandex tryLoadFull load idLoad=F0001",
             "ads gift myYandex loadGift",
             "ads gift myYandex tryloadGift =G0001, idxCurrEcpmGift=0",
             "ads gift myYandex HandleRewardBasedVideoLoaded",
             "ads gift myYandex HandleRewardBasedVideoLoaded 1",
             "ads full myYandex showFull type=9 timeDelay=0",
             "ads full myYandex showFull type=9",
             "ads gift myYandex showGift timeDelay=2",
             "ads gift myYandex showGift type=9",
             "ads gift myYandex HandleRewardBasedVideoOpened",
             "ads gift myYandex HandleRewardBasedVideoOpened2",
             "ads gift myYandex HandleRewardBasedVideoRewarded",
             "ads gift myYandex HandleRewardBasedVideoClosed",
             "ads gift myYandex HandleRewardBasedVideoClosed 3",
         }) {
        EXPECT_FALSE(w.world.log().containing(std::string("mysdk: ") + line).empty()) << line;
    }
    // Lines the myTarget adapter writes and this one does not.
    EXPECT_TRUE(w.world.log().containing("loadBanner not pl").empty());
    EXPECT_TRUE(w.world.log().containing("tryloadGift load idLoad").empty());
    EXPECT_EQ(w.world.log().containing("mysdk: ads bn myYandex loadBanner").size(), 1u);
}

}  // namespace
}  // namespace floorlist_testing
