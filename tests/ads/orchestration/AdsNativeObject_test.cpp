// The native-ad view: a network ad drawn from the AdMob adapter's hand-over (texts, pictures, rating, the
// click surface over the view's own rectangle reaching the SDK), a promoted game (texts, pictures, the
// click opening its store page, unsafe links and package ids refused), the click modes, hiding and
// refilling, and ads that end while the view still holds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "ads/orchestration/NativeAdCollider.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/Text.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/PromoGameOb.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/ScriptedMobileAds.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdsNativeObject;
using mygame::sdk::PromoGameOb;
using vendor::mobileads::NativeAd;

const std::string kUnit = "ca-app-pub-9/nt-a";

std::shared_ptr<NativeAd> handmadeAd(double rating, std::string cta = "OPEN") {
    NativeAd::Content c;
    c.headline = "Head";
    c.body = "Body";
    c.callToAction = std::move(cta);
    c.advertiser = "Adv";
    c.store = "Play";
    c.price = "FREE";
    c.starRating = rating;
    c.icon = {2, 2, std::vector<uint8_t>(16, 255)};
    c.images.push_back({4, 2, std::vector<uint8_t>(32, 128)});
    return std::make_shared<NativeAd>(std::move(c), std::weak_ptr<vendor::mobileads::AdLoader>());
}

std::shared_ptr<const engine::Texture2D> texture(int w, int h) { return engine::Sprite::makeTexture(w, h, engine::Color::white()); }

// A 1000 x 1000 screen with a slot at (100, 100) of 600 x 300 and a view filling it (anchored at a point,
// 600 x 300), with every element of the view, a button, the AdMob adapter and a scripted mobile ads service.
struct ViewWorld : AdapterWorld {
    testing_support::InstalledMobileAds sdk;
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* slot = nullptr;
    AdsNativeObject* view = nullptr;
    engine::Text *headline, *body, *cta, *advertiser, *stars, *store, *price;
    engine::Image *icon, *content, *starBar;

    ViewWorld() {
        engine::Screen::setResolution(1000, 1000);
        config().adCfPlacementNative = "nt_home,1," + kUnit;
        canvas = &uitest::makeCanvas("Canvas").rectTransform();
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        slot = &uitest::box(*canvas, "slot", {100, 100, 600, 300});
        engine::RectTransform& v = uitest::box(*slot, "view", {0, 0, 600, 300});
        v.gameObject().addComponent<engine::Button>();
        view = &v.gameObject().addComponent<AdsNativeObject>();
        headline = &text(v, "headline", "designed headline");
        body = &text(v, "body", "designed body");
        cta = &text(v, "cta", "DESIGNED");
        advertiser = &text(v, "advertiser", "");
        stars = &text(v, "stars", "");
        store = &text(v, "store", "");
        price = &text(v, "price", "");
        icon = &uitest::imageBox(v, "icon", {10, 200, 80, 80});
        content = &uitest::imageBox(v, "content", {100, 50, 400, 200});
        starBar = &uitest::imageBox(v, "starbar", {10, 10, 100, 20});
        starBar->setType(engine::Image::Type::Filled);
        view->headlineTxt = headline;
        view->bodyTxt = body;
        view->callActionTxt = cta;
        view->advertiserTxt = advertiser;
        view->starRatingTxt = stars;
        view->storeTxt = store;
        view->priceTxt = price;
        view->iconImg = icon;
        view->contentImg = content;
        view->starRatingImg = starBar;
        view->initAd();
        view->setEnableClick(true);
        step();  // the view's first frame sizes its click surface; the adapter builds its tables
    }
    static engine::Text& text(engine::RectTransform& parent, const std::string& name, const std::string& value) {
        engine::Text& t = uitest::box(parent, name, {0, 0, 1, 1}).gameObject().addComponent<engine::Text>();
        t.setText(value);
        t.setRaycastTarget(false);
        return t;
    }
    // The adapter loads for the view, the SDK fills, and the hand-over runs on the next queue pass.
    std::shared_ptr<NativeAd> showFromAdapter(States& s) {
        admob.showNative("nt_home", view, false, s.cb());
        auto ad = sdk->fill(sdk->loadCount() - 1);
        step();
        step();
        return ad;
    }
    // The SDK's events of what the view reported reach the adapter on the main thread.
    void sdkSettles() {
        ASSERT_TRUE(sdk->waitIdle());
        step();
    }
    void tapView() {
        engine::Input::tap(400, 250);  // the middle of the view, on its content image
        step();
    }
    size_t clicks() { return w.world.log().containing(" admobmy HandleNativeAdClicked id=").size(); }
};

TEST(AdsNativeObject, AnAdFromTheAdapterFillsTheViewAndItsClickSurfaceIsTheViewsRectangle) {
    ViewWorld vw;
    States s;
    auto ad = vw.showFromAdapter(s);
    ASSERT_TRUE(ad);
    EXPECT_EQ(s.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(vw.view->gameObject().activeSelf());
    ASSERT_TRUE(vw.view->adNative);
    EXPECT_EQ(vw.view->adNative->nativeAd, ad);

    EXPECT_EQ(vw.headline->text(), ad->GetHeadlineText());
    EXPECT_EQ(vw.body->text(), ad->GetBodyText());
    EXPECT_EQ(vw.cta->text(), ad->GetCallToActionText());
    EXPECT_EQ(vw.advertiser->text(), ad->GetAdvertiserText());
    EXPECT_EQ(vw.store->text(), ad->GetStore());
    EXPECT_EQ(vw.price->text(), ad->GetPrice());
    char rating[16];
    std::snprintf(rating, sizeof rating, "%.1f", ad->GetStarRating());
    EXPECT_EQ(vw.stars->text(), rating);
    EXPECT_FLOAT_EQ(vw.starBar->fillAmount(), static_cast<float>(ad->GetStarRating() / 5.0));

    // Pictures are sprites over the whole of the ad's pictures, pivot at the lower-left corner.
    struct Pic {
        engine::Image* image;
        const vendor::mobileads::Image& from;
    };
    for (const Pic& p : {Pic{vw.icon, ad->GetIconTexture()}, Pic{vw.content, ad->GetImageTextures().front()}}) {
        ASSERT_TRUE(p.image->sprite());
        ASSERT_TRUE(p.image->sprite()->texture);
        EXPECT_EQ(p.image->sprite()->width, p.from.width);
        EXPECT_EQ(p.image->sprite()->height, p.from.height);
        EXPECT_EQ(p.image->sprite()->texture->rgba, p.from.rgba);
        uitest::expectNear(p.image->sprite()->pivot, {0, 0});
    }

    // Registered with the ad: its impression is recorded once.
    EXPECT_EQ(vw.view->registeredAd(), ad);
    vw.sdkSettles();
    EXPECT_EQ(vw.w.world.log().containing(" admobmy HandleNativeAdImpression id=").size(), 1u);

    // The click surface covers the view's own rectangle: a tap inside reaches the SDK, one outside does not.
    mygame::sdk::NativeAdCollider* collider = vw.view->boxCollider();
    ASSERT_TRUE(collider);
    EXPECT_FLOAT_EQ(collider->size().x, 600.0f);
    EXPECT_FLOAT_EQ(collider->size().y, 300.0f);
    EXPECT_FLOAT_EQ(collider->size().z, 0.1f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(vw.view->btntGame()->enabled());
    engine::Input::tap(750, 250);  // right of the view
    vw.step();
    vw.sdkSettles();
    EXPECT_EQ(vw.clicks(), 0u);
    engine::Input::tap(105, 105);  // the view's lower-left corner, where no element lies
    vw.step();
    vw.sdkSettles();
    EXPECT_EQ(vw.clicks(), 1u);
    vw.tapView();  // on an element: passed up to the view
    vw.sdkSettles();
    EXPECT_EQ(vw.clicks(), 2u);
}

TEST(AdsNativeObject, RatingsAndTheDesignedCallToAction) {
    struct Case {
        double rating;
        bool replaceCta;
        const char* text;
        float fill;
        const char* cta;
    };
    const Case cases[] = {
        {4.5, true, "4.5", 0.9f, "OPEN"},
        {0.0, true, "0.0", 0.0f, "OPEN"},
        {3.0, false, "3.0", 0.6f, "DESIGNED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ViewWorld vw;
        vw.view->isReplaceTxtCallAc = c.replaceCta;
        States s;
        vw.view->pushNative2View("nt_home", handmadeAd(c.rating), s.cb());
        EXPECT_EQ(s.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
        EXPECT_EQ(vw.stars->text(), c.text);
        EXPECT_FLOAT_EQ(vw.starBar->fillAmount(), c.fill);
        EXPECT_EQ(vw.cta->text(), c.cta);
    }
}

TEST(AdsNativeObject, ClickModesAndTheColliderSize) {
    // adType, isEnableClick -> collider on, button on
    struct Mode {
        int type;
        bool click, collider, button;
    };
    for (const Mode& m : {Mode{0, true, true, false}, Mode{0, false, false, false}, Mode{1, true, false, true},
                          Mode{1, false, false, false}}) {
        SCOPED_TRACE(std::to_string(m.type) + (m.click ? " click" : " no click"));
        ViewWorld vw;
        vw.view->switchAdType(m.type);
        vw.view->setEnableClick(m.click);
        EXPECT_EQ(vw.view->boxCollider()->enabled(), m.collider);
        EXPECT_EQ(vw.view->btntGame()->enabled(), m.button);
        EXPECT_TRUE(vw.w.world.log().contains("ntobject setEnableClick type=" + std::to_string(m.type) +
                                              "-click=" + (m.click ? "True" : "False")));
    }

    // A view stretched over its slot, 20 x 10 smaller: the collider is its own size.
    ViewWorld vw;
    engine::RectTransform& stretched = engine::RectTransform::create("stretched", vw.slot);
    stretched.setAnchors({0, 0}, {1, 1});
    stretched.setSizeDelta({-20, -10});
    AdsNativeObject& other = stretched.gameObject().addComponent<AdsNativeObject>();
    vw.step();
    EXPECT_FLOAT_EQ(other.boxCollider()->size().x, 580.0f);
    EXPECT_FLOAT_EQ(other.boxCollider()->size().y, 290.0f);
}

// A promoted-game world: the device facade, the remote-configuration front and the device clock.
struct PromoWorld : ViewWorld {
    PromoWorld() {
        w.java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                          [this](const testing_support::JavaCall&) { return android::JavaValue(w.world.clock().utcMillis()); });
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        engine::GameObject::create("FIRhelper").addComponent<mygame::sdk::FIRhelper>();
        engine::Application::reset();
        view->switchAdType(1);
        view->setEnableClick(true);
    }
    static std::shared_ptr<PromoGameOb> game(std::string pkg, std::string link = "") {
        auto g = std::make_shared<PromoGameOb>();
        g->name = "Drum Pad";
        g->des = "Make beats";
        g->pkg = std::move(pkg);
        g->link = std::move(link);
        return g;
    }
};

TEST(AdsNativeObject, APromotedGameFillsTheViewAndItsClickOpensOnlySafeLinks) {
    PromoWorld pw;
    pw.view->gameObject().setActive(false);
    auto icon = texture(8, 8), content = texture(30, 20);
    pw.view->pushPromoToNative(PromoWorld::game("com.example.drumpad"), icon, content);
    EXPECT_TRUE(pw.view->gameObject().activeSelf());
    EXPECT_EQ(pw.headline->text(), "Drum Pad");
    EXPECT_EQ(pw.body->text(), "Make beats");
    EXPECT_EQ(pw.cta->text(), "INSTALL");
    ASSERT_TRUE(pw.icon->sprite());
    EXPECT_EQ(pw.icon->sprite()->texture, icon);
    EXPECT_EQ(pw.content->sprite()->texture, content);
    EXPECT_EQ(pw.view->ttIcon, icon);

    pw.tapView();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"market://details?id=com.example.drumpad"});
    EXPECT_EQ(eventCount("click_promont"), 1);

    // Only the icon: the content picture stays, the texts are the new game's.
    auto next = PromoWorld::game("com.example.next");
    next->name = "Next";
    auto icon2 = texture(8, 8);
    pw.view->pushPromoToNative(next, icon2, nullptr);
    EXPECT_EQ(pw.icon->sprite()->texture, icon2);
    EXPECT_EQ(pw.content->sprite()->texture, content);
    EXPECT_EQ(pw.headline->text(), "Next");
    // Neither picture, or no game: nothing changes.
    pw.view->pushPromoToNative(PromoWorld::game("com.example.other"), nullptr, nullptr);
    pw.view->pushPromoToNative(nullptr, texture(2, 2), nullptr);
    EXPECT_EQ(pw.headline->text(), "Next");
    EXPECT_EQ(pw.view->myGamePromo, next);

    struct Case {
        const char* pkg;
        const char* link;
        std::vector<std::string> opened;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"com.example.g", "https://example.com/g", {"https://example.com/g"}, nullptr},
        {"com.example.g", "javascript:alert(1)", {"market://details?id=com.example.g"}, "link refused"},
        {"com.example.g&x=1", "https://example.com/g", {}, "ntobject onclickGamePromo refused"},
        {"../../etc", "", {}, "ntobject onclickGamePromo refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pkg + std::string(" ") + c.link);
        engine::Application::reset();
        pw.w.world.log().clear();
        pw.view->pushPromoToNative(PromoWorld::game(c.pkg, c.link), texture(4, 4), nullptr);
        pw.tapView();
        EXPECT_EQ(engine::Application::openedURLs(), c.opened);
        if (c.line) {
            EXPECT_TRUE(pw.w.world.log().contains(c.line));
        }
    }
    // In promo mode the network click surface is off: the SDK hears nothing.
    pw.sdkSettles();
    EXPECT_EQ(pw.clicks(), 0u);
}

TEST(AdsNativeObject, AHiddenViewIsRefilledWithTheNextAd) {
    ViewWorld vw;
    States s;
    auto first = vw.showFromAdapter(s);
    vw.view->gameObject().setActive(false);  // the ad manager hides the view

    auto second = handmadeAd(4.5, "GET");
    States again;
    vw.view->pushNative2View("nt_home", second, again.cb());
    EXPECT_EQ(again.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(vw.view->gameObject().activeSelf());
    EXPECT_EQ(vw.headline->text(), "Head");
    EXPECT_EQ(vw.cta->text(), "GET");
    EXPECT_EQ(vw.icon->sprite()->width, 2);
    EXPECT_EQ(vw.view->registeredAd(), second);
    EXPECT_NE(vw.view->registeredAd(), first);
}

TEST(AdsNativeObject, AnAdThatEndsUnderTheViewIsNeitherClickedNorShown) {
    ViewWorld vw;
    States s;
    auto ad = vw.showFromAdapter(s);
    vw.sdkSettles();
    ad->Destroy();  // as the free pool's trim would
    vw.tapView();
    vw.sdkSettles();
    EXPECT_EQ(vw.clicks(), 0u);
    EXPECT_TRUE(vw.w.world.log().contains("ntobject click refused"));

    // Pushing an ended ad, or none, hides the view and answers a failure; the texts stay as they were.
    for (std::shared_ptr<NativeAd> bad : {ad, std::shared_ptr<NativeAd>()}) {
        vw.view->gameObject().setActive(true);
        States refused;
        vw.view->pushNative2View("nt_home", bad, refused.cb());
        EXPECT_EQ(refused.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_FALSE(vw.view->gameObject().activeSelf());
        EXPECT_EQ(vw.headline->text(), ad->GetHeadlineText());
    }
    EXPECT_TRUE(vw.w.world.log().contains("ntobject pushNative2View refused"));
}

TEST(AdsNativeObject, WithoutTheMobileAdsServiceTheAdIsShownButNotClickable) {
    // No mobile ads service: the ad is shown, the registration failure is logged, nothing is clicked.
    ViewWorld lone;
    lone.sdk.installation = {};
    States shown;
    lone.view->pushNative2View("nt_home", handmadeAd(4.0), shown.cb());
    EXPECT_EQ(shown.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(lone.w.world.log().contains("ads native nt_home ntobject register view with the ad failed"));
    lone.tapView();
    EXPECT_TRUE(lone.w.world.log().contains("ntobject click refused"));
}

}  // namespace
