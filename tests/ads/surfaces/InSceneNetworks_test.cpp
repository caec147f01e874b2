// The in-scene networks without an ad source (Google, Adverty, Bidstack, Gadsme) and the live test
// network: what each genAd answers, the consent lines (length only, through the gated log, beside the
// Bidstack form line written straight out), the always-show rule and the surfaces marked loaded in the
// scene, the test boards that show the default texture and are driven per frame, the Google unit list,
// board load stamp and click switch bits, the Bidstack id rotation and the Adverty camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasHelper.h"
#include "ads/surfaces/AdCanvasRenderer.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "ads/surfaces/AdTestHelper.h"
#include "ads/surfaces/AdTestInfo.h"
#include "ads/surfaces/AdTestObject.h"
#include "ads/surfaces/AdvertyHelper.h"
#include "ads/surfaces/AdvertyObject.h"
#include "ads/surfaces/BidstackHelper.h"
#include "ads/surfaces/BidstackInfo.h"
#include "ads/surfaces/BidstackObject.h"
#include "ads/surfaces/GadsmeHelper.h"
#include "ads/surfaces/GadsmeInfo.h"
#include "ads/surfaces/GadsmeObject.h"
#include "ads/surfaces/GoogleHelper.h"
#include "ads/surfaces/GoogleInfo.h"
#include "ads/surfaces/GoogleObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Camera.h"
#include "platform/sdks/inscene/InSceneSurface.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using mygame::sdk::AdCanvasHelper;
using mygame::sdk::AdCanvasRenderer;
using mygame::sdk::AdCanvasSize;
using mygame::sdk::AdCanvasTransform;
using mygame::sdk::BaseAdCanvas;
using mygame::sdk::BaseAdCanvasObject;
using mygame::sdk::BaseAdInfo;
using mygame::sdk::InSceneNetworkHelper;
using mygame::sdk::PlayerPrefsBase;

using Strings = std::vector<std::string>;

mygame::sdk::PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// One network: how to make its helper, its board and its surface record.
struct Variant {
    // Also the word in the network's log lines, so its case must match them: Bidstack has a
    // capital, the others do not.
    const char* name;
    // Factories, not objects: the table below is built before a test runs, when there is no world
    // to create components in.
    std::function<BaseAdCanvas&(GameObject&)> helper;
    std::function<BaseAdCanvasObject&(GameObject&)> board;
    std::function<std::shared_ptr<BaseAdInfo>()> info;
    bool alwaysShowCounts;  // the always-show setting makes its boards loaded
};

// The written return type is needed: a lambda's deduced type drops the reference, so it would try
// to return a copy instead of the component in the scene.
template <class H>
std::function<BaseAdCanvas&(GameObject&)> helperOf() {
    return [](GameObject& g) -> BaseAdCanvas& { return g.addComponent<H>(); };
}
template <class B>
std::function<BaseAdCanvasObject&(GameObject&)> boardOf() {
    return [](GameObject& g) -> BaseAdCanvasObject& { return g.addComponent<B>(); };
}
template <class I>
std::function<std::shared_ptr<BaseAdInfo>()> infoOf() {
    return [] { return std::make_shared<I>(); };
}

// Google must stay first, as two tests pick it by index 0. Adverty's boards use the base record
// type.
const Variant kNetworks[] = {
    {"google", helperOf<mygame::sdk::GoogleHelper>(), boardOf<mygame::sdk::GoogleObject>(),
     infoOf<mygame::sdk::GoogleInfo>(), false},
    {"adverty", helperOf<mygame::sdk::AdvertyHelper>(), boardOf<mygame::sdk::AdvertyObject>(), infoOf<BaseAdInfo>(),
     true},
    {"Bidstack", helperOf<mygame::sdk::BidstackHelper>(), boardOf<mygame::sdk::BidstackObject>(),
     infoOf<mygame::sdk::BidstackInfo>(), true},
    {"gadsme", helperOf<mygame::sdk::GadsmeHelper>(), boardOf<mygame::sdk::GadsmeObject>(),
     infoOf<mygame::sdk::GadsmeInfo>(), true},
};

// A network with one Size6x5 board template (a surface object with its renderer, holding the ad
// picture's renderer and, except on test boards, the default picture's), under a started coordinator.
struct NetworkWorld {
    // Stores the settings first and starts the coordinator last, because marks, texture and
    // templates have to be in place when the boards are set up. withDefaultEntries fills the house
    // entry that always-show depends on; surfaceMarked and alshow control the two ways for a board
    // to be loaded.
    NetworkWorld(const Variant& v, bool withDefaultEntries, bool surfaceMarked = false, bool withTexture = true,
                 int alshow = 1) {
        prefs().setInt("cf_adcanvas_alshow", alshow);
        prefs().setString("cf_list_adcanvas", "");
        prefs().setString("cf_adcanvas_video", "");
        prefs().setString("adcanvas_v1_6x5", withDefaultEntries ? "http://127.0.0.1:9/a.png;market://details?id=x" : "");
        GameObject& boards = GameObject::create("Boards");
        GameObject& ob = GameObject::create("Board", &boards);
        AdCanvasTransform::ensure(ob);
        board = &v.board(ob);
        board->adType = AdCanvasSize::Size6x5;
        GameObject& surface = GameObject::create("Surface", &ob);
        surface.addComponent<AdCanvasRenderer>();
        GameObject& meshOb = GameObject::create("Mesh", &surface);
        mesh = &meshOb.addComponent<AdCanvasRenderer>();
        mesh->hasMainTexture = true;
        if (surfaceMarked) meshOb.addComponent<vendor::inscene::InSceneSurface>().markLoaded(true);
        auto info = v.info();
        info->mesh = engine::Weak<AdCanvasRenderer>(mesh);
        // The record's type tells whether this is a test board, which gets no renderer for a
        // default picture.
        if (!dynamic_cast<mygame::sdk::AdTestInfo*>(info.get()))
            info->defaultMesh = engine::Weak<AdCanvasRenderer>(&GameObject::create("Default", &surface).addComponent<AdCanvasRenderer>());
        board->listAdInfo.push_back(info);
        board->listObBoard.emplace_back(&GameObject::create("Frame", &ob));
        helper = &v.helper(GameObject::create(std::string(v.name) + "Helper"));
        helper->AdsTemplates = {engine::Weak<BaseAdCanvasObject>(board)};
        GameObject& c = GameObject::create("AdCanvasHelper");
        // Inactive while the texture and the helper are put in, so the coordinator does not wake
        // without them.
        c.setActive(false);
        coordinator = &c.addComponent<AdCanvasHelper>();
        if (withTexture) coordinator->textureDefault = texture;
        coordinator->listAdRes.emplace_back(helper);
        c.setActive(true);
        world.step();
    }

    BaseAdCanvasObject* take(Vector3 pos = {1, 0, 4}, AdCanvasTransform* target = nullptr, int lookat = 0) {
        return helper->getAdsWithType(AdCanvasSize::Size6x5, "cv_pl", pos, {0, 0, 1}, target, lookat, false);
    }

    testing_support::TestWorld world;
    // 2 x 2 pixels with 4 bytes each make the 16 bytes. The tests compare pointers, so they check
    // that this very texture reaches a renderer.
    std::shared_ptr<const engine::Texture2D> texture = std::make_shared<engine::Texture2D>(engine::Texture2D{2, 2, std::vector<uint8_t>(16, 255)});
    BaseAdCanvasObject* board = nullptr;
    AdCanvasRenderer* mesh = nullptr;
    BaseAdCanvas* helper = nullptr;
    AdCanvasHelper* coordinator = nullptr;
};

TEST(InSceneNetworks, NoAdSourceAnswersNoneAndConsentIsLoggedByLengthThroughTheGatedLog) {
    for (const Variant& v : kNetworks) {
        // With the entries filled and alshow at its default of 1, each network here except Google
        // holds a loaded board, so their null answers are not for lack of one.
        NetworkWorld w(v, true);
        EXPECT_EQ(AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv", {0, 0, 3}, false, {0, 0, 1}), nullptr) << v.name;
        EXPECT_EQ(AdCanvasHelper::GenAd(AdCanvasSize::Size32x5, "cv", {0, 0, 3}, false, {0, 0, 1}), nullptr) << v.name;

        const std::string word = v.name;
        w.coordinator->onShowCmp(0, "");
        w.coordinator->onShowCmp(1, "TCSTRING-SECRET");
        EXPECT_TRUE(w.world.log().contains("mysdk: adcv " + word + " onShowCmpiOS")) << v.name;
        EXPECT_TRUE(w.world.log().contains("mysdk: adcv " + word + " onCMPOK len=15")) << v.name;
        EXPECT_TRUE(w.world.log().containing("TCSTRING-SECRET").empty()) << v.name;
        // The library receives the whole consent text, while the log gets its length, 15 for
        // TCSTRING-SECRET.
        const auto& library = dynamic_cast<InSceneNetworkHelper&>(*w.helper).library();
        EXPECT_TRUE(library.consentDialogWasShown()) << v.name;
        EXPECT_EQ(library.consent(), "TCSTRING-SECRET") << v.name;

        // With the gate closed only Bidstack's form line, written straight out, remains.
        const size_t before = w.world.log().containing("onShowCmpiOS").size();
        // A level of 1 closes the gate. The level is static and outlives this pass of the loop, so
        // it goes back to 0 before the checks, which read what has already been logged.
        mygame::sdk::SdkUtil::levelLog = 1;
        w.coordinator->onShowCmp(0, "");
        w.coordinator->onShowCmp(1, "TCSTRING-SECRET");
        mygame::sdk::SdkUtil::levelLog = 0;
        EXPECT_EQ(w.world.log().containing("onShowCmpiOS").size(), before + (word == "Bidstack" ? 1u : 0u)) << v.name;
        EXPECT_EQ(w.world.log().containing("onCMPOK").size(), 1u) << v.name;
    }
}

TEST(InSceneNetworks, BoardsAreLoadedByTheAlwaysShowSettingOrASurfaceMarkedLoaded) {
    struct Case {
        bool defaultEntries;  // without house default entries always-show is 0
        int alshow;
        bool surfaceMarked;
    };
    // The second case has alshow at 1 but no entries, so the setting does not count. The last two
    // load through the marked surface alone, once with alshow at 0 and once without entries.
    const Case cases[] = {{true, 1, false}, {false, 1, false}, {true, 0, false}, {true, 0, true}, {false, 1, true}};
    for (const Variant& v : kNetworks) {
        for (const Case& c : cases) {
            NetworkWorld w(v, c.defaultEntries, c.surfaceMarked, true, c.alshow);
            const std::string what = std::string(v.name) + " entries=" + std::to_string(c.defaultEntries) +
                                     " alshow=" + std::to_string(c.alshow) + " marked=" + std::to_string(c.surfaceMarked);
            const bool alwaysShow = c.defaultEntries && c.alshow == 1;
            const bool loadedAtSetUp = v.alwaysShowCounts && (alwaysShow || c.surfaceMarked);
            // The stored flag is read before isLoaded() is asked, as the two can differ: outside
            // Google, entries with alshow 1 and no mark give a true flag, while isLoaded() answers
            // false.
            EXPECT_EQ(w.board->isAdLoaded, loadedAtSetUp) << what;
            EXPECT_EQ(w.mesh->enabled(), loadedAtSetUp) << what;
            // The recomputed answer counts the surfaces only (the Google board reads its own flag).
            EXPECT_EQ(w.board->isLoaded(), v.alwaysShowCounts && c.surfaceMarked) << what;
        }
    }
}

TEST(InSceneNetworks, TheTestNetworkHandsOutBoardsShowingTheDefaultTextureAndDrivesThemPerFrame) {
    // Kept out of the shared table because this network does hand out boards, and the first test
    // over that table expects null from GenAd.
    const Variant test{"test", helperOf<mygame::sdk::AdTestHelper>(), boardOf<mygame::sdk::AdTestObject>(),
                       infoOf<mygame::sdk::AdTestInfo>(), true};
    {
        // No entries, no marked surface and alshow 0 leave no other reason to be loaded, so the
        // flag checked below comes from the test board itself.
        NetworkWorld w(test, false, false, true, 0);
        EXPECT_EQ(w.board->placement, "cvtest_default");
        EXPECT_EQ(w.mesh->mainTexture, w.texture);
        EXPECT_TRUE(w.board->isAdLoaded);

        GameObject& player = GameObject::create("Player");
        AdCanvasTransform& target = AdCanvasTransform::ensure(player);
        target.setPosition({5, 0, 4});
        // Scaled away from 1 so that the check after the request proves that handing out resets
        // the scale.
        w.board->transform().setLocalScale({3, 3, 3});
        BaseAdCanvasObject* b = AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv_a", {1, 0, 4}, true, {0, 0, 1}, &target, 1);
        ASSERT_EQ(b, w.board);
        EXPECT_TRUE(b->gameObject().activeSelf());
        EXPECT_TRUE(w.mesh->enabled());
        EXPECT_TRUE(b->disableObj);
        EXPECT_FALSE(b->listObBoard[0]->activeSelf()) << "frame objects hidden on request";
        EXPECT_EQ(b->transform().localScale(), (Vector3{1, 1, 1}));

        // A copy shows the default texture too, and its frame as this request asks (the template it copies
        // had its frame hidden); both face the target when the helper steps.
        BaseAdCanvasObject* copy = AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv_b", {9, 0, 4}, false, {0, 0, 1}, &target, 2);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, b);
        EXPECT_EQ(copy->listAdInfo[0]->mesh->mainTexture, w.texture);
        EXPECT_TRUE(copy->listAdInfo[0]->mesh->enabled());
        EXPECT_TRUE(copy->listObBoard[0]->activeSelf());
        EXPECT_TRUE(copy->isLoaded());
        w.helper->onUpdate();
        // The board is at x 1 and the target at x 5, both at z 4: an offset of 4 along x is a yaw
        // of 90. The copy at x 9 has an offset of -4, a quarter turn the other way, hence the
        // absolute value.
        EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3);
        EXPECT_NEAR(std::fabs(copy->transform().eulerAngles().y), 90.0f, 1e-3);
        EXPECT_EQ(copy->stateLoockat, 0) << "mode 2 faces once";
        EXPECT_EQ(b->stateLoockat, 1);
        // The coordinator does not step the helpers itself.
        target.setPosition({1, 0, 10});
        // With the target at (1, 0, 10) the offset is 6 along z, a yaw of 0. Three world frames
        // leave the board at 90; the helper's own onUpdate then brings it to 0.
        w.world.stepFrames(3);
        EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3);
        w.helper->onUpdate();
        EXPECT_NEAR(b->transform().eulerAngles().y, 0.0f, 1e-3);
        // Consent reaches it and it does nothing.
        w.coordinator->onShowCmp(1, "TCSTRING");
        EXPECT_TRUE(w.world.log().containing("TCSTRING").empty());
    }
    {
        // Without a default texture a test board still counts as loaded and shows.
        NetworkWorld w(test, false, false, /*withTexture=*/false);
        EXPECT_EQ(w.mesh->mainTexture, nullptr);
        BaseAdCanvasObject* b = AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv", {1, 0, 4}, false, {0, 0, 1});
        ASSERT_EQ(b, w.board);
        EXPECT_TRUE(b->isAdLoaded);
        EXPECT_TRUE(w.mesh->enabled());
        EXPECT_TRUE(b->listObBoard[0]->activeSelf());
    }
}

TEST(InSceneNetworks, TheGoogleUnitListIsRebuiltFromItsText) {
    NetworkWorld w(kNetworks[0], true);
    auto* google = dynamic_cast<mygame::sdk::GoogleHelper*>(w.helper);
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(mygame::sdk::GoogleHelper::Instance(), google);
    // The first frame read the stored list, here its default: one record with one id.
    ASSERT_EQ(google->listIds.size(), 1u);
    EXPECT_EQ(google->listIds[0].ids, Strings{mygame::sdk::GoogleHelper::kListDefault});

    struct Case {
        const char* text;
        std::vector<Strings> records;
    };
    // A # separates records and a ; separates ids. Empty pieces are kept: an empty text is one
    // record with one empty id, and "#x;" gives a record with an empty id, then one with x and an
    // empty id.
    const Case cases[] = {
        {"a;b#c", {{"a", "b"}, {"c"}}},
        {"", {{""}}},
        {"a;;b", {{"a", "", "b"}}},
        {"#x;", {{""}, {"x", ""}}},
    };
    for (const Case& c : cases) {
        // The same helper is used throughout, so a list that was added to instead of replaced
        // would fail from the first case on, as the default record is still in it.
        google->initListIds(c.text);
        std::vector<Strings> got;
        for (const auto& r : google->listIds) got.push_back(r.ids);
        EXPECT_EQ(got, c.records) << c.text;
    }

    // A stored list is read at the next start; the helper's place ends with it.
    prefs().setString("mem_list_immirsive", "u1;u2");
    // Called by hand, since the helper's first start has already passed; it replaces the list of
    // the last case with the stored one.
    google->onStart();
    ASSERT_EQ(google->listIds.size(), 1u);
    EXPECT_EQ(google->listIds[0].ids, (Strings{"u1", "u2"}));
    // The object is gone after the next step, so google must not be used from then on, and
    // Instance() has to answer null rather than a destroyed helper.
    engine::destroy(google->gameObject());
    w.world.step();
    EXPECT_EQ(mygame::sdk::GoogleHelper::Instance(), nullptr);
}

TEST(InSceneNetworks, AGoogleBoardStampsANewLoadAtMostOncePer15Seconds) {
    NetworkWorld w(kNetworks[0], true);
    auto* board = dynamic_cast<mygame::sdk::GoogleObject*>(w.board);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->isLoadOther, 1);
    ASSERT_EQ(w.take(), board);
    // The Google pool holds one board in use.
    EXPECT_EQ(w.take(), nullptr);
    EXPECT_EQ(board->stateLoockat, 1);
    EXPECT_EQ(board->tloadFail, 0);
    w.world.step();  // its first frame
    EXPECT_TRUE(board->isCallStart);
    EXPECT_FALSE(board->isLoaded());

    // Off and on again, because the stamp is made when the board becomes enabled; setActive(true)
    // alone would change nothing on an active object.
    auto reenable = [&] {
        board->gameObject().setActive(false);
        board->gameObject().setActive(true);
    };
    reenable();
    const int64_t first = board->tloadFail;
    EXPECT_EQ(first, mygame::sdk::SdkUtil::CurrentTimeMilis());
    // 14.9 s is short of the 15 s spacing, so the stamp stays. Another 0.2 s makes 15.1 s since
    // that stamp, and the next enable writes a new one. The early enable must not move the stamp,
    // or 0.2 s would not be enough.
    w.world.advance(14.9);
    reenable();
    EXPECT_EQ(board->tloadFail, first);
    w.world.advance(0.2);
    reenable();
    EXPECT_GE(board->tloadFail, first + 15'000);

    // The load callbacks log and show the board; the flag stays.
    board->hideAds();
    board->OnAdLoaded();
    EXPECT_TRUE(w.mesh->enabled());
    EXPECT_FALSE(board->isAdLoaded);
    board->OnAdLoadFail();
    board->OnAdImplession();
    board->OnAdClick();
    for (const char* line : {"adcv google OnAdLoaded", "adcv google OnAdLoadFail", "adcv google OnAdImplession",
                             "adcv google OnAdClick"})
        EXPECT_TRUE(w.world.log().contains(line)) << line;
}

TEST(InSceneNetworks, ClicksGuardAppOpenAdsByTheirNetworksBit) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.answer("mygame.plugin.util.GameUtil", "getLanguageCode", std::string("EN"));
    java.answer("mygame.plugin.util.GameUtil", "getDetectedCountryCode", std::string("US"));
    GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
    auto& facade = GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    auto& google = GameObject::create("Google").addComponent<mygame::sdk::GoogleHelper>();
    auto& gadsme = GameObject::create("Gadsme").addComponent<mygame::sdk::GadsmeHelper>();
    world.step();
    // A bit in this setting switches the guard on for a network: 0x01 is Gadsme's and 0x10
    // Google's. It takes effect at the click, as the Google helper answers differently once the
    // setting has changed.
    prefs().setInt("cf_adcanvas_click", 0x01);
    google.onclickGoogle();
    gadsme.onclickGadsme();
    EXPECT_FALSE(google.Google_clicking());
    EXPECT_TRUE(gadsme.Gadsme_clicking());
    EXPECT_EQ(gadsme.stateClick(), 1);
    // The guard works through the facade's flag for app-open ads, which stays off until the click
    // has worn off.
    EXPECT_FALSE(facade.isAlowShowOpen);
    EXPECT_TRUE(world.log().contains("adcv gadsme onclickGadsme Gadsme_clicking=True"));
    prefs().setInt("cf_adcanvas_click", 0x10);
    google.onclickGoogle();
    EXPECT_TRUE(google.Google_clicking());
    EXPECT_TRUE(world.log().contains("adcv google onclickGoogle Google_onclick=True"));
    // 3.6 s after Google's click both guards have ended, Gadsme's earlier one included, and the
    // facade's flag is on again.
    world.advance(3.6);
    EXPECT_FALSE(google.Google_clicking());
    EXPECT_FALSE(gadsme.Gadsme_clicking());
    EXPECT_TRUE(facade.isAlowShowOpen);
    // Adverty's click handler does nothing.
    GameObject::create("Adverty").addComponent<mygame::sdk::AdvertyHelper>().onclickAdverty();
}

TEST(InSceneNetworks, BidstackHandsOutItsPlacementIdsInTurn) {
    testing_support::TestWorld world;
    auto& bidstack = GameObject::create("Bidstack").addComponent<mygame::sdk::BidstackHelper>();
    using mygame::sdk::BidstackPlacementType;
    // Two records share a type. The rotation stays in the first that matches, so x, y, x come out
    // and z is not reached. The 300x50 record has no ids at all.
    bidstack.listPlacementsWithType = {{BidstackPlacementType::P_300x50, {}, 0},
                                       {BidstackPlacementType::P_300x250, {"x", "y"}, 0},
                                       {BidstackPlacementType::P_300x250, {"z"}, 0}};
    const std::optional<std::string> expected[] = {"x", "y", "x"};
    for (const auto& id : expected) EXPECT_EQ(bidstack.getPlacementId(BidstackPlacementType::P_300x250), id);
    // No ids means no answer, and the record's idx stays at 0 instead of moving along an empty
    // list.
    EXPECT_EQ(bidstack.getPlacementId(BidstackPlacementType::P_300x50), std::nullopt);
    EXPECT_EQ(bidstack.listPlacementsWithType[0].idx, 0);
    EXPECT_EQ(bidstack.getPlacementId(BidstackPlacementType::P_960x540), std::nullopt);
}

TEST(InSceneNetworks, EachHelperKeepsTheCameraItIsGivenAndAdvertyFallsBackToTheMainCamera) {
    testing_support::TestWorld world;
    GameObject& camOb = GameObject::create("MainCamera");
    camOb.setTag("MainCamera");
    auto& mainCam = camOb.addComponent<engine::Camera>();
    auto& side = GameObject::create("Side").addComponent<engine::Camera>();
    world.step();
    for (const Variant& v : kNetworks) {
        BaseAdCanvas& h = v.helper(GameObject::create(v.name));
        h.onChangeCamera(&side);
        EXPECT_EQ(h.mainCamera.get(), &side) << v.name;
        // Null clears the stored camera. Adverty then takes the tagged main camera, which is why
        // one is created above.
        h.onChangeCamera(nullptr);
        EXPECT_EQ(h.mainCamera.get(), std::string(v.name) == "adverty" ? &mainCam : nullptr) << v.name;
    }
    EXPECT_EQ(mygame::sdk::AdvertyHelper::apiKeyAndroid(), "");
    // The key is looked up at the call, so a value stored later shows at once, without a new
    // helper object.
    prefs().setString(mygame::sdk::AdvertyHelper::kKeyAndroid, "k1");
    EXPECT_EQ(mygame::sdk::AdvertyHelper::apiKeyAndroid(), "k1");
}

}  // namespace
