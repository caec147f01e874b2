// The native-ad slot: its requests to the ad manager, the promoted game while no network ad came (and
// the promo picture dropped once one came), the answers it takes (AD_LOAD_OK twice, AD_LOAD_FROM_EXIST,
// failures before and after a first ad), the placement rule at flag 0, the refresh timers (clamps, the
// re-enable rule, a paused game), the click layers, destruction with answers still on their way, a
// session without an ad manager, and the direct load route down the waterfall.
#include "ads/orchestration/AdsNativeWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "ads/orchestration/NativeAdCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/PromoGameOb.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/ads/orchestration/NativeSlotTestSupport.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/ScriptedMobileAds.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsNativeObject;
using mygame::sdk::AdsNativeWrapper;
using mygame::sdk::E_PlacementNative;
using mygame::sdk::ImageLoader;
using mygame::sdk::PlayerPrefsBase;
using native_slot_testing::makeSlot;
using native_slot_testing::SlotFields;
using native_slot_testing::viewOf;
using testing_support::ScriptedAdapter;

// Nothing listens on port 9: a picture that is not in the cache never arrives (and never reaches out).
const std::string kWide = "http://127.0.0.1:9/promo/h.png";
const std::string kTall = "http://127.0.0.1:9/promo/v.png";
const std::string kIcon = "http://127.0.0.1:9/promo/icon.png";
const std::string kPromoList = R"({"games":[{"name":"Drum Pad","pkg":"com.example.drumpad","appid":"dp","icon":")" + kIcon +
                               R"(","link":"","des":"Make beats","ad_h":")" + kWide + R"(","ad_v":")" + kTall + R"("}]})";

// Puts a picture for `url` in the image cache, so the loader answers it from there.
void cachePicture(const std::string& url) {
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    auto texture = engine::Sprite::makeTexture(4, 2, engine::Color::white());
    ImageLoader::Instance()->saveTextturetocache(texture.get(), ImageLoader::url2nameData(url, 1));
}

// A scene with the main-thread queue, the image loader, the remote-configuration front holding one
// promoted game, and (unless told otherwise) an ad manager whose AdMob slot is a scripted adapter.
struct SlotWorld {
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::ScriptedJava java;
    ScriptedAdapter* admob = nullptr;
    AdsHelper* helper = nullptr;

    explicit SlotWorld(bool withManager = true) {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        engine::GameObject::create("ImageLoader").addComponent<ImageLoader>();
        engine::GameObject::create("FIRhelper").addComponent<mygame::sdk::FIRhelper>();
        PlayerPrefsBase::Instance().setString("cf_game_promo", kPromoList);
        cachePicture(kWide);
        cachePicture(kTall);
        cachePicture(kIcon);
        if (withManager) {
            ScriptedAdapter::Options options;
            options.name = "admob";
            admob = &engine::GameObject::create("admob").addComponent<ScriptedAdapter>(options);
            engine::GameObject& object = engine::GameObject::create("AdsHelper");
            object.setActive(false);
            helper = &object.addComponent<AdsHelper>();
            helper->adsAdmobMy = admob;
            object.setActive(true);
        }
        world.step();
        if (admob) admob->clearRequests();
    }

    // Frames enough for the queue and the image loader's cache reads.
    void settle() { world.stepFrames(6); }
    std::vector<ScriptedAdapter::Request> shows() const { return admob->requests("showNative"); }
    void answer(AD_State state) {
        ASSERT_TRUE(admob->answerShow("nt_main", state));
        world.step();
    }
    // Holds picture answers (the loader is idle while inactive) until released.
    void holdPictures() { ImageLoader::Instance()->gameObject().setActive(false); }
    void releasePictures() { ImageLoader::Instance()->gameObject().setActive(true); }
};

struct SlotState {
    bool isLoaed, isShowMyGame, viewActive;
    int32_t adType, status;
    bool operator==(const SlotState&) const = default;
};
SlotState stateOf(AdsNativeWrapper& slot) {
    return {slot.isLoaed, slot.isShowMyGame, viewOf(slot).gameObject().activeSelf(), viewOf(slot).adType(),
            slot.statusAllowPushMoromo};
}

// ---- Requests, promoted game and answers ----

TEST(AdsNativeWrapper, TheFirstRequestShowsThePromotedGameUntilANetworkAdComes) {
    SlotWorld sw;
    AdsNativeWrapper& slot = makeSlot({});
    AdsNativeObject& view = viewOf(slot);
    EXPECT_EQ(view.parentAd.get(), &slot);
    EXPECT_FALSE(view.gameObject().activeSelf());  // hidden until it has content
    sw.settle();

    ASSERT_EQ(sw.shows().size(), 1u);
    EXPECT_EQ(sw.shows()[0].placement, "nt_main");
    EXPECT_NE(sw.shows()[0].args.find("isRefresh=false"), std::string::npos) << sw.shows()[0].args;
    // The promoted game with its wide picture and its icon.
    EXPECT_TRUE(slot.isShowMyGame);
    EXPECT_EQ(view.adType(), 1);
    EXPECT_TRUE(view.gameObject().activeSelf());
    EXPECT_EQ(view.headlineTxt->text(), "Drum Pad");
    ASSERT_TRUE(view.ttIcon && view.ttContent);
    EXPECT_FALSE(slot.ttTmpContent);
    // Clicked through the view's button, whose listener was added once.
    ASSERT_TRUE(view.btntGame());
    EXPECT_TRUE(view.btntGame()->enabled());
    EXPECT_FALSE(view.boxCollider()->enabled());
    EXPECT_EQ(view.btntGame()->onClick().listenerCount(), 1u);

    // No fill: the promoted game is picked again; the slot still waits for its first ad.
    sw.answer(AD_State::AD_LOAD_FAIL);
    sw.settle();
    EXPECT_TRUE(slot.isShowMyGame);
    EXPECT_FALSE(slot.isLoaed);

    // A network ad: the view takes clicks as a network ad.
    sw.answer(AD_State::AD_LOAD_OK);
    const SlotState afterFirst = stateOf(slot);
    EXPECT_TRUE(afterFirst.isLoaed);
    EXPECT_FALSE(afterFirst.isShowMyGame);
    EXPECT_EQ(afterFirst.adType, 0);
    EXPECT_EQ(afterFirst.status, -1);
    // The same answer again for the same request changes nothing.
    sw.answer(AD_State::AD_LOAD_OK);
    EXPECT_EQ(stateOf(slot), afterFirst);

    // After a first ad a failure keeps the last ad and loads no promoted game.
    sw.world.log().clear();
    sw.answer(AD_State::AD_LOAD_FAIL);
    sw.settle();
    EXPECT_EQ(stateOf(slot), afterFirst);
    EXPECT_FALSE(sw.world.log().contains("ImageLoader _loadimageTexture"));
}

TEST(AdsNativeWrapper, APromoPictureArrivingAfterTheNetworkAdIsDropped) {
    struct Case {
        const char* name;
        AD_State answer;
        bool withIcon;
    };
    for (const Case& c : {Case{"ad, content late", AD_State::AD_LOAD_OK, false},
                          Case{"ad, icon late", AD_State::AD_LOAD_OK, true},
                          Case{"released ad standing in", AD_State::AD_LOAD_FROM_EXIST, true}}) {
        SCOPED_TRACE(c.name);
        SlotWorld sw;
        sw.holdPictures();
        SlotFields f;
        f.withIcon = c.withIcon;
        AdsNativeWrapper& slot = makeSlot(f);
        sw.world.step();
        ASSERT_EQ(sw.shows().size(), 1u);
        EXPECT_EQ(slot.statusAllowPushMoromo, 1);
        sw.answer(c.answer);
        sw.releasePictures();
        sw.settle();
        EXPECT_FALSE(slot.isShowMyGame);
        EXPECT_EQ(viewOf(slot).adType(), 0);
        EXPECT_FALSE(viewOf(slot).myGamePromo);
        EXPECT_EQ(slot.statusAllowPushMoromo, -1);
        EXPECT_EQ(slot.isLoaed, c.answer == AD_State::AD_LOAD_OK);
    }
}

TEST(AdsNativeWrapper, APromotedGameWithoutAnIconLinkIsShownWithoutAnIcon) {
    SlotWorld sw;
    std::string list = kPromoList;
    list.replace(list.find(kIcon), kIcon.size(), "");
    PlayerPrefsBase::Instance().setString("cf_game_promo", list);
    AdsNativeWrapper& slot = makeSlot({});
    sw.settle();
    EXPECT_TRUE(slot.isShowMyGame);
    EXPECT_TRUE(viewOf(slot).ttContent);
    EXPECT_FALSE(viewOf(slot).ttIcon);
    EXPECT_FALSE(slot.ttTmpContent);
}

TEST(AdsNativeWrapper, AReleasedAdStandingInThatThenFailsLetsThePromotedGameBack) {
    SlotWorld sw;
    AdsNativeWrapper& slot = makeSlot({});
    sw.settle();
    ASSERT_TRUE(slot.isShowMyGame);
    sw.answer(AD_State::AD_LOAD_FROM_EXIST);
    EXPECT_FALSE(slot.isShowMyGame);
    EXPECT_FALSE(slot.isLoaed);
    sw.answer(AD_State::AD_LOAD_FAIL);
    sw.settle();
    EXPECT_TRUE(slot.isShowMyGame);
    EXPECT_EQ(viewOf(slot).adType(), 1);
}

TEST(AdsNativeWrapper, ARuleAtFlagZeroKeepsTheViewHiddenAndLoadsNoPromo) {
    SlotWorld sw;
    sw.helper->getCfAdsPlacement("nt_main", 0);
    AdsNativeWrapper& slot = makeSlot({});
    sw.settle();
    EXPECT_TRUE(sw.world.log().contains("ads native nt_main adntWrapper getAd cf not show"));
    EXPECT_TRUE(sw.shows().empty());
    EXPECT_FALSE(viewOf(slot).gameObject().activeSelf());
    EXPECT_FALSE(slot.isShowMyGame);
    EXPECT_FALSE(sw.world.log().contains("ImageLoader _loadimageTexture"));
}

TEST(AdsNativeWrapper, TheFirstRequestWaitsTimeDelayShowSeconds) {
    SlotWorld sw;
    SlotFields f;
    f.timeDelayShow = 3;
    makeSlot(f);
    sw.world.advance(2.9);
    EXPECT_TRUE(sw.shows().empty());
    sw.world.advance(0.2);
    EXPECT_EQ(sw.shows().size(), 1u);
}

TEST(AdsNativeWrapper, WithoutAnAdManagerTheSlotShowsThePromotedGameAndNeverFails) {
    SlotWorld sw(false);
    AdsNativeWrapper& slot = makeSlot({});
    sw.world.step();
    EXPECT_FALSE(slot.isStart);  // one short wait for a late ad manager
    sw.world.advance(0.25);
    EXPECT_TRUE(slot.isStart);
    sw.settle();
    EXPECT_TRUE(sw.world.log().contains("ads native nt_main adntWrapper getAd no ads helper"));
    EXPECT_TRUE(slot.isShowMyGame);
    EXPECT_TRUE(viewOf(slot).gameObject().activeSelf());
    slot.loadAd();  // the direct route has no adapter to ask
    EXPECT_FALSE(slot.isLoading);
    engine::destroy(slot.gameObject());
    sw.settle();
}

// ---- Refresh timers ----

TEST(AdsNativeWrapper, RefreshTimersAreClampedAndCountScaledTime) {
    SlotWorld sw;
    SlotFields f;
    f.timeRefresh = 10;
    f.timeRefreshWhenEnable = 10;
    AdsNativeWrapper& slot = makeSlot(f);
    EXPECT_EQ(slot.timeRefresh, 20);
    EXPECT_EQ(slot.timeRefreshWhenEnable, 15);
    sw.world.step();
    sw.answer(AD_State::AD_LOAD_OK);
    ASSERT_EQ(sw.shows().size(), 1u);

    sw.world.advance(18.0);
    EXPECT_EQ(sw.shows().size(), 1u);
    sw.world.advance(3.5);  // the check runs once a second of scaled time
    ASSERT_EQ(sw.shows().size(), 2u);
    EXPECT_NE(sw.shows()[1].args.find("isRefresh=true"), std::string::npos);

    // A paused game never refreshes.
    engine::Time::setTimeScale(0.0);
    sw.world.advance(60.0);
    EXPECT_EQ(sw.shows().size(), 2u);
    engine::Time::setTimeScale(1.0);
    sw.world.advance(2.5);
    EXPECT_EQ(sw.shows().size(), 3u);
}

TEST(AdsNativeWrapper, WhileThePromotedGameShowsTheRefreshOnlyRotatesIt) {
    SlotWorld sw;
    AdsNativeWrapper& slot = makeSlot({});  // refresh every 45 s
    sw.settle();
    ASSERT_TRUE(slot.isShowMyGame);
    ASSERT_EQ(sw.shows().size(), 1u);
    sw.world.log().clear();
    sw.world.advance(47.0);
    EXPECT_TRUE(sw.world.log().contains("ImageLoader _loadimageTexture: url=" + kWide));
    EXPECT_EQ(sw.shows().size(), 1u);  // no network request
    EXPECT_TRUE(slot.isShowMyGame);
}

TEST(AdsNativeWrapper, ReEnablingReloadsOnlyStaleContentOrASlotThatNeverShowedAnAd) {
    SlotWorld sw;
    AdsNativeWrapper& slot = makeSlot({});  // timeRefreshWhenEnable 60
    sw.settle();
    // Never a network ad: every re-enable asks again.
    slot.gameObject().setActive(false);
    slot.gameObject().setActive(true);
    EXPECT_EQ(sw.shows().size(), 2u);

    sw.answer(AD_State::AD_LOAD_OK);
    slot.gameObject().setActive(false);
    sw.world.clock().advanceMillis(30000);
    slot.gameObject().setActive(true);
    EXPECT_EQ(sw.shows().size(), 2u);
    EXPECT_TRUE(viewOf(slot).gameObject().activeSelf());  // it holds a network ad
    slot.gameObject().setActive(false);
    sw.world.clock().advanceMillis(31000);
    slot.gameObject().setActive(true);
    EXPECT_EQ(sw.shows().size(), 3u);
}

// ---- Click layers ----

bool takesClicks(AdsNativeWrapper& slot) { return viewOf(slot).isEnableClick; }

TEST(AdsNativeWrapper, ClickLayersLetOnlyTheTopmostLayerTakeClicks) {
    SlotWorld sw;
    SlotFields shared;
    shared.layerObject = 5;
    AdsNativeWrapper& a = makeSlot(shared);
    AdsNativeWrapper& b = makeSlot(shared);
    EXPECT_EQ(AdsNativeWrapper::listLayerNative().size(), 1u);
    EXPECT_EQ(AdsNativeWrapper::dicLayerNative().at(5)->listNativeOb.size(), 2u);
    EXPECT_TRUE(takesClicks(a) && takesClicks(b));

    // A popup's slot above them.
    AdsNativeWrapper& popup = makeSlot({});
    EXPECT_EQ(AdsNativeWrapper::listLayerNative().size(), 2u);
    EXPECT_FALSE(takesClicks(a));
    EXPECT_FALSE(takesClicks(b));
    EXPECT_TRUE(takesClicks(popup));
    // A network-ad view off its layer's top has its click surface off too.
    EXPECT_FALSE(viewOf(a).boxCollider()->enabled());

    // A third slot of layer 5 joins the lower layer and takes no clicks.
    AdsNativeWrapper& c = makeSlot(shared);
    EXPECT_EQ(AdsNativeWrapper::listLayerNative().size(), 2u);
    EXPECT_FALSE(takesClicks(c));
    EXPECT_TRUE(takesClicks(popup));

    // The popup goes: the shared layer is on top again.
    popup.gameObject().setActive(false);
    EXPECT_EQ(AdsNativeWrapper::listLayerNative().size(), 1u);
    EXPECT_TRUE(takesClicks(a) && takesClicks(b) && takesClicks(c));

    // The shared layer is removed with its last slot.
    for (AdsNativeWrapper* s : {&a, &b, &c}) s->gameObject().setActive(false);
    EXPECT_TRUE(AdsNativeWrapper::listLayerNative().empty());
    EXPECT_TRUE(AdsNativeWrapper::dicLayerNative().empty());
}

// ---- Destruction ----

TEST(AdsNativeWrapper, ADestroyedSlotIgnoresLateAnswersAndQueuedRequests) {
    SlotWorld sw;
    SlotFields f;
    f.timeDelayShow = 2;
    AdsNativeWrapper& late = makeSlot(f);  // its first request is still queued
    AdsNativeWrapper& slot = makeSlot({});
    sw.holdPictures();
    sw.world.step();
    ASSERT_EQ(sw.shows().size(), 1u);

    engine::destroy(slot.gameObject());
    engine::destroy(late.gameObject());
    sw.world.step();
    // Released to the manager: the adapter was asked to free both views.
    EXPECT_EQ(sw.admob->requests("freeNative").size(), 2u);
    EXPECT_TRUE(AdsNativeWrapper::listLayerNative().empty());

    // The adapter's answer, the promo pictures and the delayed first request come too late.
    ASSERT_TRUE(sw.admob->answerShow("nt_main", AD_State::AD_LOAD_OK));
    sw.releasePictures();
    sw.world.advance(3.0);
    EXPECT_EQ(sw.shows().size(), 1u);
    EXPECT_FALSE(sw.world.log().contains("adntWrapper cb="));
}

// ---- The direct load route (its SDK events on another thread: AdsNativeWrapper_thread_test.cpp) ----

TEST(AdsNativeWrapper, TheDirectRouteWalksTheWaterfallAndDrawsTheAdAsANetworkAd) {
    native_slot_testing::DirectWorld dw;
    AdsNativeWrapper& slot = makeSlot(native_slot_testing::directFields());
    dw.step();
    ASSERT_EQ(slot.adManager.get(), &dw.admob);

    slot.loadAd();
    EXPECT_TRUE(slot.isLoading);
    slot.loadAd();  // one walk at a time
    EXPECT_TRUE(dw.w.world.log().contains("ads native nt_main adntWrapper loadAd isloading"));
    for (size_t i : {0u, 1u}) {
        dw.sdk->fail(i);
        EXPECT_EQ(dw.sdk->loadCount(), i + 1);  // the next unit is asked from the queue's pass
        dw.step();
    }
    EXPECT_EQ(dw.sdk->units(), (std::vector<std::string>{"ca-app-pub-9/nt-a", "ca-app-pub-9/nt-b", "ca-app-pub-9/nt-c"}));
    EXPECT_EQ(dw.w.world.log().containing("adntWrapper HandleAdFailedToLoad=").size(), 2u);

    auto ad = dw.sdk->fill(2);
    dw.step();  // the loaded event: bound to the view, drawn 0.001 s later
    EXPECT_FALSE(slot.isLoading);
    ASSERT_TRUE(viewOf(slot).adNative);
    EXPECT_EQ(viewOf(slot).adNative->adUnitId, "ca-app-pub-9/nt-c");
    dw.step();
    dw.step();
    EXPECT_EQ(viewOf(slot).registeredAd(), ad);
    EXPECT_TRUE(viewOf(slot).gameObject().activeSelf());
    EXPECT_TRUE(slot.isLoaed);
    EXPECT_EQ(viewOf(slot).adType(), 0);

    // A walk that runs out ends with nothing new shown and can start again.
    slot.loadAd();
    for (size_t i : {3u, 4u, 5u}) {
        dw.sdk->fail(i);
        dw.step();
    }
    EXPECT_FALSE(slot.isLoading);
    EXPECT_EQ(dw.sdk->loadCount(), 6u);
    EXPECT_EQ(viewOf(slot).registeredAd(), ad);

    // A second ad of the route replaces the first on the view, and the first is ended with the SDK.
    slot.loadAd();
    auto second = dw.sdk->fill(6);
    dw.step();
    dw.step();
    dw.step();
    EXPECT_EQ(viewOf(slot).registeredAd(), second);
    EXPECT_TRUE(ad->isDestroyed());

    // The slot's own ad goes with it; an answer after that reaches nobody.
    slot.loadAd();
    engine::destroy(slot.gameObject());
    dw.step();
    EXPECT_TRUE(second->isDestroyed());
    dw.sdk->fill(7);
    dw.step();
    dw.step();
}

}  // namespace
