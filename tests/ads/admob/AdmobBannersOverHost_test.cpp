// The game's banners and in-scene natives as the product runs them: the ad manager and the AdMob adapters
// wired as the first scene wires them, the main and low-floor bridges over the host's simulated AdMob
// controllers, whose ads are drawn as views over the game, and the mobile ads SDK stand-in for the
// in-scene natives, all answering from one ad-network simulation on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob/AdsAdmobMy.h"
#include "ads/admob/AdsAdmobMyLow.h"
#include "ads/admob/AdsNativeAdmob.h"
#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/AdViews.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Input.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "platform/sdks/mobileads/MobileAds.h"
#include "platform/sdks/mobileads/NativeAd.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/TestWorld.h"

namespace {

using android::host::AdViews;
using android::host::AdViewState;
using mygame::sdk::AD_BANNER_POS;
using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsAdmobMy;
using mygame::sdk::AdsAdmobMyBridge;
using mygame::sdk::AdsAdmobMyLow;
using mygame::sdk::AdsAdmobMyLowBridge;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsNativeObject;
using mygame::sdk::App_Open_ad_Orien;
using vendor::mobileads::NativeAd;

// Every AdMob unit fills after 0.4 s, an impression is worth 4200 micros of EUR, and a collapsible stays
// expanded `showSeconds`.
std::string fills(int showSeconds = 3) {
    return R"({"admob": {"default": {"latency": 0.4, "showSeconds": )" + std::to_string(showSeconds) +
           R"(, "paid": {"precision": 3, "currency": "EUR", "micros": 4200}}}})";
}
// Nothing fills.
constexpr const char* kNothingFills = R"({
  "admob": {"default": {"latency": 0.4, "fills": false, "error": "No fill."}}
})";

// A native slot of a screen: notes what it is handed and answers that it drew it.
class RecordingView : public AdsNativeObject {
public:
    void pushNative2View(const std::string& placement, std::shared_ptr<NativeAd> ad, AdCallBack cb) override {
        placements.push_back(placement);
        ads.push_back(ad);
        gameObject().setActive(true);
        if (cb) cb(AD_State::AD_LOAD_OK);
    }
    std::vector<std::string> placements;
    std::vector<std::shared_ptr<NativeAd>> ads;
};

class AdmobBannersOverHostTest : public ::testing::Test {
protected:
    // The host's Java side and the mobile ads SDK on `simulation`, then the first scene's ad objects.
    void start(const std::string& simulation) {
        engine::Screen::setResolution(320, 480);
        const auto file = world.dataDir() / "ad-networks.json";
        std::ofstream(file) << simulation;
        auto parsed = vendor::adsim::AdNetworkSimulation::fromFile(file);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        auto networks = std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(parsed).value());
        android::host::HostConfig config;
        config.adNetworks = networks;
        host = android::host::HostRuntime::create(std::move(config));
        java_ = android::JavaRuntime::install(host);
        mobileAds = std::make_shared<vendor::mobileads::MobileAds>(networks);
        mobileAdsInstallation_ = vendor::mobileads::MobileAds::install(mobileAds);

        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        engine::GameObject::create("AdsAdmobMyBridge").addComponent<AdsAdmobMyBridge>();
        engine::GameObject::create("AdsAdmobMyLowBridge").addComponent<AdsAdmobMyLowBridge>();
        // As the first scene: the adapters are set on the manager while its object is inactive.
        engine::GameObject& managerObject = engine::GameObject::create("AdsHelper");
        managerObject.setActive(false);
        helper = &managerObject.addComponent<AdsHelper>();
        admob = &engine::GameObject::create("AdsAdmobMy").addComponent<AdsAdmobMy>();
        helper->adsAdmobMy = admob;
        admob->advhelper = helper;
        AdsAdmobMyLow& low = engine::GameObject::create("AdsAdmobMyLow").addComponent<AdsAdmobMyLow>();
        helper->adsAdmobMyLower = &low;
        low.advhelper = helper;
        managerObject.setActive(true);
        run(0.1);
        ASSERT_NE(helper->currConfig, nullptr);
        helper->isInitSuc = true;  // the networks' start-up is not what these cases are about
        bannerLists({0}, {0});
        mygame::sdk::FIRhelper::listWaitLog().clear();
    }

    void TearDown() override {
        if (host) {
            EXPECT_TRUE(host->waitIdle());
        }
        if (mobileAds) {
            EXPECT_TRUE(mobileAds->waitIdle());
        }
    }

    void bannerLists(std::vector<int32_t> circle, std::vector<int32_t> re) {
        helper->currConfig->bnStepShowCircle = std::move(circle);
        helper->currConfig->bnStepShowRe = std::move(re);
        helper->initListBN();
    }

    // Frame time in frames of 1/60 s; between frames the controllers' and the SDK's threads finish what
    // they were handed, so their answers are in the main-thread queues by the next frame.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            world.step(1.0 / 60);
            ASSERT_TRUE(host->waitIdle());
            ASSERT_TRUE(mobileAds->waitIdle());
        }
    }

    void showBanner(const std::string& placement, int flagCollapse = 0) {
        helper->showBanner(placement, AD_BANNER_POS::BOTTOM, App_Open_ad_Orien::Orien_Portraid, flagCollapse, -2, -2,
                           0.0f, 1, -1);
    }

    // The collapsible placement "cl_home" shown with placement rule `flag`.
    void collapsibleRule(int flag) {
        helper->parserConfigAdsPlacement(R"({"cl_home": {"flag": )" + std::to_string(flag) + "}}");
        ASSERT_NE(helper->currConfig->fullFlagFor2vscl & 4, 0) << "collapsibles are allowed by default";
    }

    static std::vector<AdViewState> onScreen() {
        std::vector<AdViewState> out;
        for (const AdViewState& v : AdViews::views())
            if (v.onScreen) out.push_back(v);
        return out;
    }
    // "format placement" of each view on screen, in the order they were put up.
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const AdViewState& v : onScreen()) out.push_back(v.look.format + " " + v.look.placement);
        return out;
    }

    static int events(const std::string& name) {
        int n = 0;
        for (const auto& queued : mygame::sdk::FIRhelper::listWaitLog()) n += queued.nameevent == name;
        return n;
    }

    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;
    std::shared_ptr<vendor::mobileads::MobileAds> mobileAds;
    AdsHelper* helper = nullptr;
    AdsAdmobMy* admob = nullptr;

private:
    android::JavaRuntime::Installation java_;
    vendor::mobileads::MobileAds::Installation mobileAdsInstallation_;
};

using Strings = std::vector<std::string>;

// ---- The banner ----

TEST_F(AdmobBannersOverHostTest, TheGamesBannerComesUpAtTheBottomOnceItsLoadFillsReportsItsValueAndAHideTakesItDown) {
    start(fills());
    showBanner("home");
    EXPECT_TRUE(helper->isBannerLoading);
    run(0.2);
    EXPECT_TRUE(onScreen().empty()) << "the load has not filled yet";

    run(0.4);
    ASSERT_EQ(shown(), Strings{"banner bn_default"});
    const AdViewState view = onScreen()[0];
    EXPECT_EQ(view.look.network, "AdMob");
    EXPECT_EQ(view.look.pos, 1) << "BOTTOM";
    EXPECT_FALSE(view.look.expanded);
    EXPECT_FALSE(helper->isBannerLoading) << "the adapter answered the manager's walk";
    EXPECT_EQ(helper->bnCurrShow, 0);
    EXPECT_EQ(events("ErrShowBanner"), 0);
    EXPECT_TRUE(world.log().contains("fir logEventAdsPaidAdmob typeAds=0, adunitId=ca-app-pub-"));
    EXPECT_TRUE(world.log().contains("precisionType=3, currencyCode=EUR valueMicros=4200"));
    EXPECT_EQ(events("show_ads_bn"), 1);

    helper->hideBanner(0, false);
    run(0.1);
    EXPECT_TRUE(onScreen().empty());
    EXPECT_FALSE(helper->isShowBanner);
    run(1.0);
    EXPECT_TRUE(onScreen().empty()) << "nothing brings it back by itself";
}

TEST_F(AdmobBannersOverHostTest, WithNothingFillingTheBannerWalkEndsInItsErrorAndNothingIsPutUp) {
    start(kNothingFills);
    showBanner("home");
    run(15.0);
    EXPECT_TRUE(onScreen().empty());
    EXPECT_FALSE(helper->isBannerLoading) << "the walk over the circle and repeat lists ended";
    EXPECT_EQ(events("ErrShowBanner"), 1);
    EXPECT_EQ(events("show_ads_bn"), 0);
    EXPECT_FALSE(world.log().contains("fir logEventAdsPaidAdmob"));
}

TEST_F(AdmobBannersOverHostTest, WithKey20InTheBannerListTheBannerNativeReplacesTheNormalBanner) {
    start(fills());
    showBanner("home");
    run(0.6);
    ASSERT_EQ(shown(), Strings{"banner bn_default"});

    bannerLists({20}, {20});
    showBanner("home");
    run(0.6);
    EXPECT_EQ(shown(), Strings{"banner-native bn_default"});
    EXPECT_EQ(helper->bnCurrShow, 20);
    EXPECT_FALSE(helper->isBannerLoading);
    EXPECT_EQ(events("show_ads_nt_bn"), 1);
    EXPECT_TRUE(world.log().contains("fir logEventAdsPaidAdmob typeAds=12, adunitId=ca-app-pub-"));

    helper->hideBanner(0, false);
    run(0.1);
    EXPECT_TRUE(onScreen().empty());
}

// ---- In-scene natives ----

TEST_F(AdmobBannersOverHostTest, AViewAskingTheManagerForANativeGetsOneLoadedByTheSdkWithItsTextsAndPictures) {
    start(fills());
    RecordingView& view = engine::GameObject::create("home native").addComponent<RecordingView>();
    std::vector<AD_State> answers;
    helper->showNative("home", &view, false, false, [&](AD_State s) { answers.push_back(s); }, 1);
    run(0.2);
    EXPECT_TRUE(view.ads.empty()) << "the SDK's load has not filled yet";
    EXPECT_FALSE(view.gameObject().activeSelf()) << "an empty slot is hidden while it waits";

    run(0.4);
    ASSERT_EQ(view.ads.size(), 1u);
    EXPECT_EQ(view.placements, Strings{"nt_default"}) << "the built-in placement serves names without their own";
    EXPECT_EQ(answers, std::vector<AD_State>{AD_State::AD_LOAD_OK}) << "the view's own answer, once";
    const std::shared_ptr<NativeAd>& ad = view.ads[0];
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->GetHeadlineText().empty());
    EXPECT_FALSE(ad->GetBodyText().empty());
    EXPECT_EQ(ad->GetIconTexture().width, 16);
    EXPECT_EQ(ad->GetIconTexture().rgba.size(), 16u * 16u * 4u);
    ASSERT_EQ(ad->GetImageTextures().size(), 1u);
    EXPECT_EQ(ad->GetImageTextures()[0].width, 64);
    EXPECT_EQ(ad->GetImageTextures()[0].height, 32);
    ASSERT_TRUE(view.adNative);
    EXPECT_EQ(view.adNative->nativeAd, ad) << "the record bound to the view holds the ad it shows";
    EXPECT_TRUE(onScreen().empty()) << "in-scene natives are drawn by the game, not the controller";

    // The screen reports the impression: the ad's paid value reaches the revenue report, times 1000.
    mobileAds->recordImpression(ad);
    run(0.1);
    EXPECT_TRUE(world.log().contains("fir logEventAdsPaidAdmob typeAds=4, "));
    EXPECT_TRUE(world.log().contains("precisionType=3, currencyCode=EUR valueMicros=4200000"));
    EXPECT_EQ(events("show_ads_nt"), 1);

    helper->freeNative(&view);
    run(0.1);
    EXPECT_FALSE(ad->isDestroyed()) << "a released ad goes to the free pool";
}

// ---- Collapsibles ----

struct CollapsibleCase {
    const char* name;
    int flag;                // the rule flag of "cl_home"
    int showSeconds;         // how long the simulation keeps it expanded
    int32_t changeAfter;     // timeChangeCl2Banner
    double until;            // seconds after it came up
    bool collapsed;          // the controller collapsed it (the adapter heard Close)
    const char* onScreen;    // what is up then
};

class CollapsibleOverHostTest : public AdmobBannersOverHostTest,
                                public ::testing::WithParamInterface<CollapsibleCase> {};

TEST_P(CollapsibleOverHostTest, ItComesUpExpandedCollapsesAfterItsShowTimeAndWithFlag2TheBannerTakesOver) {
    const CollapsibleCase& c = GetParam();
    start(fills(c.showSeconds));
    helper->useNativeCollapse = 0;
    helper->currConfig->timeChangeCl2Banner = c.changeAfter;
    collapsibleRule(c.flag);
    showBanner("home", 1);
    run(0.6);
    ASSERT_EQ(shown(), Strings{"collapsible banner cl_default"}) << "the banner that filled the place while it loaded went";
    EXPECT_TRUE(onScreen()[0].look.expanded);
    EXPECT_TRUE(onScreen()[0].closeButtonShown);
    EXPECT_EQ(onScreen()[0].look.pos, 1);

    run(c.until);
    EXPECT_EQ(shown(), Strings{c.onScreen});
    EXPECT_EQ(world.log().contains("admobmy OnBannerClClose"), c.collapsed);
    if (std::string(c.onScreen).rfind("collapsible", 0) == 0) {
        EXPECT_FALSE(onScreen()[0].look.expanded);
        EXPECT_FALSE(helper->isBannerClExpand);
    } else {
        EXPECT_EQ(onScreen()[0].look.pos, 1) << "the banner takes the collapsible's place";
        EXPECT_TRUE(helper->isShowBanner);
        EXPECT_EQ(world.log().contains("ads bncl admobmy change collapse to banner"), !c.collapsed);
    }
    run(2.0);
    EXPECT_EQ(shown(), Strings{c.onScreen}) << "nothing else comes up";
}

INSTANTIATE_TEST_SUITE_P(Cases, CollapsibleOverHostTest,
                         ::testing::Values(
                             CollapsibleCase{"flag1_collapses_and_stays", 1, 3, 15, 3.0, true,
                                             "collapsible banner cl_default"},
                             CollapsibleCase{"flag2_collapse_hands_over", 2, 3, 15, 3.0, true, "banner bn_default"},
                             CollapsibleCase{"flag2_clock_hands_over_while_expanded", 2, 30, 6, 6.5, false,
                                             "banner bn_default"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobBannersOverHostTest, TheNativeCollapsibleOverABannerHidesItAndItsCloseButtonBringsTheBannerBack) {
    start(fills());
    showBanner("home");
    run(0.6);
    ASSERT_EQ(shown(), Strings{"banner bn_default"});

    collapsibleRule(1);
    showBanner("home", 2);  // 2: with its close button
    run(0.6);
    ASSERT_EQ(shown(), Strings{"collapsible native cl_default"}) << "the banner under it went";
    const AdViewState native = onScreen()[0];
    EXPECT_TRUE(native.look.expanded);
    EXPECT_TRUE(native.closeButtonShown);
    EXPECT_EQ(helper->ntclCountShowing, 1);
    EXPECT_FALSE(helper->isShowBanner);

    // The close box: the top-right corner of the 320 x 250 view at the bottom of the 320 x 480 screen.
    engine::Input::tap(304, 234);
    run(0.6);
    EXPECT_EQ(shown(), Strings{"banner bn_default"});
    EXPECT_EQ(helper->ntclCountShowing, 0);
    EXPECT_TRUE(helper->isShowBanner);
}

}  // namespace
