// The myTarget adapter over the real bridge with a recording controller: the cases it shares with the
// Yandex adapter, its show keeping the loaded flag until the show ends, and its own log lines.
#include <gtest/gtest.h>

#include "ads/bridge/AdsMyTargetBridge.h"
#include "ads/networks/AdsMyTarget.h"
#include "tests/ads/networks/AdsMyTargetAndYandexCases.h"

namespace floorlist_testing {

// Describes the myTarget network to the shared typed suite as a set of compile-time names, then
// adds tests for what is particular to it. NetWorld uses these aliases, pointers and accessors to
// build the scene, and the shared cases read the constants as expected values. In each test, calls
// on the adapter go out as commands to the recording controller, while results are injected by
// calling the bridge's on... methods. A step of the world must follow before the adapter's
// reaction is checked.
struct MyTargetNet {
    using Adapter = mygame::sdk::AdsMyTarget;
    using Bridge = mygame::sdk::AdsMyTargetBridge;
    using IF = mygame::sdk::AdsMyTargetIF;
    static constexpr const char* objectName = "AdsMyTarget";
    static constexpr const char* name = "mytarget";
    static constexpr const char* adNetwork = "mytarget";
    static constexpr int key = 8;
    // The delayed-show case reads this: 1.4 s into a 1.5 s delay it expects a loaded count of 1
    // here, and would expect 0 if this were true.
    static constexpr bool clearsLoadedOnShow = false;
    // Pointers to members, so NetWorld can overwrite the lists of whichever configuration object
    // the manager currently holds.
    static constexpr std::string ObjectAdsCf::*bannerFloors = &ObjectAdsCf::mytargetStepFloorECPMBanner;
    static constexpr std::string ObjectAdsCf::*fullFloors = &ObjectAdsCf::mytargetStepFloorECPMFull;
    static constexpr std::string ObjectAdsCf::*giftFloors = &ObjectAdsCf::mytargetStepFloorECPMGift;
    // Returned by reference because NetWorld assigns its controller through it.
    static IF*& target(Bridge& b) { return b.adsMyTargetIF; }
    static engine::Weak<mygame::sdk::AdsBase>& reference(mygame::sdk::AdsHelper& h) { return h.adsMyTarget; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(MyTarget, FloorListCases, ::testing::Types<MyTargetNet>);

namespace {

using S = AD_State;

// While its ad is on screen the placement stays loaded: a load asked then is ignored, the readiness
// answers 1, and the close clears it.
TEST(AdsMyTarget, ShowKeepsTheLoadedFlagUntilItEnds) {
    NetWorld<MyTargetNet> w(&kFloors);
    // Index 0 is the interstitial format, index 1 the rewarded one.
    const auto f = formats<MyTargetNet>()[0];
    loadFirst(w, f);
    States show, load;
    ASSERT_TRUE(w.ads->showFull("full_default", false, 0.0f, show.cb()));
    EXPECT_EQ(w.ads->getFullLoaded("full_default"), 1);
    w.ads->loadFull("full_default", load.cb());
    // The single command is the one loadFirst caused, so the second load sent nothing.
    EXPECT_EQ(w.controller.count("loadFull"), 1u);
    w.bridge->onFullDismissed();
    w.step();
    EXPECT_EQ(w.ads->getFullLoaded("full_default"), 0);
    EXPECT_TRUE(load.got.empty());
    // AD_SHOW is absent because the test never reports the ad as showed.
    EXPECT_EQ(show.got, std::vector<S>{S::AD_CLOSE});
}

// Log lines, exactly as the network writes them.
TEST(AdsMyTarget, LogLines) {
    NetWorld<MyTargetNet> w(&kFloors);
    w.ads->loadBanner("bn_default", nullptr);
    // Failing B0001 moves the walk on to B0002, which gives the idxCurrEcpm=1 line.
    w.bridge->onBannerLoadFail("e1");
    w.step();
    w.ads->loadFull("full_default", nullptr);
    w.bridge->onFullLoaded();
    w.step();
    w.ads->loadGift("gift_default", nullptr);
    // The count=3 expected below is the number of gift ids in kFloors.
    w.bridge->onGiftLoadFail("e2");
    w.step();
    w.ads->showFull("full_x", false, 0.0f, nullptr);
    for (const char* line : {
             "ads bn mytarget loadBanner",
             "ads bn mytarget tryLoadBanner = B0001, idxCurrEcpm=0",
             "ads bn mytarget tryLoadBanner1 _membnDxCenter=0",
             "ads bn mytarget OnBannerAdLoadFailedEvent=e1",
             "ads bn mytarget tryLoadBanner = B0002, idxCurrEcpm=1",
             "ads full full_default mytarget loadFull type=8",
             "ads full mytarget tryLoadFull=F0001, idxCurrEcpmFull=0",
             "ads full mytarget tryLoadFull load idLoad=F0001",
             "ads full mytarget HandleInterstitialLoaded idxCurrEcpmFull=0",
             "ads full mytarget HandleInterstitialLoaded 1",
             "ads gift gift_default mytarget loadGift type=8",
             "ads gift mytarget tryloadGift=G0001, idxCurrEcpm=0",
             "ads gift mytarget tryloadGift load idLoad=G0001",
             "ads gift mytarget OnRewardedAdFailedEvent=e2",
             "ads gift mytarget OnRewardedAdFailedEvent load other ecpm idxCurrEcpmGift=0, count=3",
             "ads gift mytarget OnRewardedAdFailedEvent 1",
             "ads full full_x mytarget showFull type=8 timeDelay=0",
             "ads full full_x mytarget showFull type=8",
         }) {
        // Presence is enough: neither order nor repetition is checked.
        EXPECT_EQ(w.world.log().containing(std::string("mysdk: ") + line).size() > 0, true) << line;
    }
}

}  // namespace
}  // namespace floorlist_testing
