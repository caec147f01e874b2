// The ironSource adapter's start-up: the privacy signals in order before the one SDK start, the start
// decision (stored consent, a shown dialog, a consent answer, the 30 s wait), consent answers before and
// after InitAds, the interstitial asked for before the start, a world without the SDK, a second adapter,
// and the adapter placed in the ad manager as the first scene places it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/networks/AdsIronWorld.h"

namespace {

using namespace iron_testing;
using Calls = std::vector<std::string>;

// The start as the scripted SDK records it. The tests compare whole call lists, so the key handed
// to init is checked along with its place in the order.
const std::string kInit = std::string("init(") + kAppKey + ")";

// Each case compares the full list, so an extra, missing or misplaced signal fails it. Ages 0 and
// 5 send no age signal, 8 and 12 send the two child flags and a refusal, and 13 and 30 send
// is_child_directed as false.
TEST(AdsIronStart, PrivacySignalsGoInOrderBeforeTheOneStart) {
    struct Case {
        int age, consent, shownCmp;
        Calls calls;  // everything the SDK is told, up to and with the start
    };
    const std::vector<Case> cases = {
        {0, 1, 0, {"setMetaData(do_not_sell,true)", "shouldTrackNetworkState(true)", "setConsent(true)", kInit}},
        {5, 0, 0, {"setMetaData(do_not_sell,true)", "shouldTrackNetworkState(true)", "setConsent(false)", kInit}},
        {12, -1, 1,
         {"setMetaData(do_not_sell,true)", "setMetaData(is_child_directed,true)", "setMetaData(is_deviceid_optout,true)",
          "setConsent(false)", "shouldTrackNetworkState(true)", kInit}},
        {13, 0, 0,
         {"setMetaData(do_not_sell,true)", "setMetaData(is_child_directed,false)", "shouldTrackNetworkState(true)",
          "setConsent(false)", kInit}},
        // The age rule's refusal comes first, the stored answer after it.
        {8, 1, 0,
         {"setMetaData(do_not_sell,true)", "setMetaData(is_child_directed,true)", "setMetaData(is_deviceid_optout,true)",
          "setConsent(false)", "shouldTrackNetworkState(true)", "setConsent(true)", kInit}},
        // Any stored value but -1 and 1 counts as a refusal.
        {30, 2, 0,
         {"setMetaData(do_not_sell,true)", "setMetaData(is_child_directed,false)", "shouldTrackNetworkState(true)",
          "setConsent(false)", kInit}},
        // A dialog was shown and nothing is stored: the SDK starts with no consent call.
        {0, -1, 1, {"setMetaData(do_not_sell,true)", "shouldTrackNetworkState(true)", kInit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age) + " consent " + std::to_string(c.consent));
        IronWorld w;
        IronWorld::store(AdsIron::KeyAgeChild, c.age);
        // A consent of -1 is expressed by leaving the key unset, so the adapter meets a store with
        // no answer in it.
        if (c.consent != -1) IronWorld::store(AdsIron::KeyConsent, c.consent);
        IronWorld::store(AdsIron::KeyShowCmp, c.shownCmp);
        // No frame or time passes before the calls are compared: with a stored answer or a dialog
        // already shown, the start happens inside InitAds.
        w.iron->InitAds();
        EXPECT_EQ(w.sdk->calls(), c.calls);
        EXPECT_TRUE(AdsIron::isCallInit());
        // The placements exist before the start; a second InitAds tells the SDK nothing more.
        EXPECT_NE(w.iron->dicPLBanner.find("bn_default"), nullptr);
        EXPECT_NE(w.iron->dicPLFull.find("full_default"), nullptr);
        EXPECT_NE(w.iron->dicPLGift.find("gift_default"), nullptr);
        w.iron->InitAds();
        // 31 s outlasts the thirty-second wait, so neither the second InitAds nor a leftover timer
        // may start the SDK again.
        w.world.advance(31.0);
        EXPECT_EQ(w.sdk->calls(), c.calls);
    }
}

// With no stored answer and no dialog shown, only the timer can start the SDK. The privacy signals
// still go out at once; init alone is held back, absent at 29.9 s and sent by 30.1 s.
TEST(AdsIronStart, WithoutAnAnswerTheSdkStartsThirtySecondsAfterInitAds) {
    IronWorld w;
    w.iron->InitAds();
    EXPECT_EQ(w.sdk->calls(), (Calls{"setMetaData(do_not_sell,true)", "shouldTrackNetworkState(true)"}));
    w.world.advance(29.9);
    EXPECT_EQ(w.sdk->count("init"), 0u);
    w.world.advance(0.2);
    EXPECT_EQ(w.sdk->callsOf("init"), (Calls{kInit}));
    EXPECT_TRUE(w.logged("mysdk: ads iron init ironsdk"));
}

// In state 1 the length of the text decides: six characters or more store 1, fewer store 0, and
// either way the SDK starts. State 0 starts it for the text "0" but not for the other text, and
// state 2 changes nothing even with eight characters.
TEST(AdsIronStart, ConsentAnswersStoreTheirResultAndStartTheSdk) {
    struct Case {
        int state;
        std::string des;
        // -100 is what reading the key gives in the rows where the answer stores nothing.
        int storedAfter;      // "mem_ss_consent_ir"
        Calls consentCalls;   // setConsent calls the answer made
        bool starts;          // the SDK starts within the 0.5 s that follow
    };
    const std::vector<Case> cases = {
        {1, "CPabc", 0, {"setConsent(false)"}, true},    // 5 characters: a refusal
        {1, "CPabcd", 1, {"setConsent(true)"}, true},    // 6 characters: given
        {1, "", 0, {"setConsent(false)"}, true},
        {0, "0", -100, {}, true},                        // no dialog will be shown
        {0, "the dialog is shown", -100, {}, false},
        {2, "CPabcdef", -100, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " '" + c.des + "'");
        IronWorld w;
        w.iron->InitAds();
        // Drops the signals InitAds has just sent, so the calls read below come from the answer
        // alone.
        w.sdk->clearCalls();
        consent(c.state, c.des);
        // Half a second is far short of the thirty-second wait, so a start seen here was caused by
        // the answer and not by the timer.
        w.world.advance(0.5);
        EXPECT_EQ(IronWorld::stored(AdsIron::KeyConsent), c.storedAfter);
        EXPECT_EQ(w.sdk->callsOf("setConsent"), c.consentCalls);
        EXPECT_EQ(w.sdk->count("init"), c.starts ? 1u : 0u);
    }
}

// The first answer starts the SDK. The second, two characters long, is a refusal that reaches the
// running SDK and replaces the stored 1 with 0. The third only asks for a start again, which the
// log line shows being turned down.
TEST(AdsIronStart, LaterAnswersUpdateTheConsentButNeverStartAgain) {
    IronWorld w;
    w.iron->InitAds();
    consent(1, "CPabcdef");
    consent(1, "no");
    consent(0, "0");
    w.world.advance(31.0);
    EXPECT_EQ(w.sdk->callsOf("init"), (Calls{kInit}));
    EXPECT_EQ(w.sdk->callsOf("setConsent"), (Calls{"setConsent(true)", "setConsent(false)"}));
    EXPECT_EQ(IronWorld::stored(AdsIron::KeyConsent), 0);
    EXPECT_TRUE(w.logged("mysdk: ads iron checkInit isCallInit=True"));
}

// Before InitAds an answer is stored but not passed on, because the SDK must hear the privacy
// signals first. InitAds then replays it last: at age 8 the age rule sends false, and the stored 1
// follows with true just before init.
TEST(AdsIronStart, AnAnswerBeforeInitAdsWaitsForItsSignals) {
    IronWorld w;
    IronWorld::store(AdsIron::KeyAgeChild, 8);
    consent(1, "CPabcdef");
    // An answer given after InitAds starts the SDK within 0.5 s, so a silent full second shows
    // that this one is really being held back.
    w.world.advance(1.0);
    EXPECT_TRUE(w.sdk->calls().empty());
    EXPECT_EQ(IronWorld::stored(AdsIron::KeyConsent), 1);
    w.iron->InitAds();
    EXPECT_EQ(w.sdk->calls(),
              (Calls{"setMetaData(do_not_sell,true)", "setMetaData(is_child_directed,true)",
                     "setMetaData(is_deviceid_optout,true)", "setConsent(false)", "shouldTrackNetworkState(true)",
                     "setConsent(true)", kInit}));
}

// This answer stores no consent, so the adapter has to remember it in another way. InitAds then
// starts at once instead of waiting thirty seconds, and the list holds no setConsent call.
TEST(AdsIronStart, ANoDialogAnswerBeforeInitAdsStartsFromInitAds) {
    IronWorld w;
    consent(0, "0");
    w.world.advance(1.0);
    EXPECT_EQ(w.sdk->count("init"), 0u);
    w.iron->InitAds();
    EXPECT_EQ(w.sdk->calls(), (Calls{"setMetaData(do_not_sell,true)", "shouldTrackNetworkState(true)", kInit}));
}

// A load can come too early in two ways. Before InitAds it just fails. Between InitAds and the
// SDK's completion it fails as well, but its name is kept and loaded later.
TEST(AdsIronStart, AnInterstitialAskedBeforeTheStartIsLoadedOnceAfterIt) {
    IronWorld w;
    States early;
    w.iron->loadFull("full_level", early.cb());  // before InitAds: no placement
    EXPECT_EQ(early.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(w.iron->getFullLoaded("full_level"), 0);
    EXPECT_FALSE(w.iron->showFull("full_level", false, 0.0f, nullptr));

    // A stored answer makes InitAds start the SDK at once, which leaves the adapter started but
    // not yet completed, the state the next load needs.
    IronWorld::store(AdsIron::KeyConsent, 1);
    w.iron->InitAds();
    States waiting;
    w.iron->loadFull("full_level", waiting.cb());
    EXPECT_EQ(waiting.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    // The caller is told of the failure right away and only the placement name waits; that name is
    // what triggers the request after completion.
    EXPECT_EQ(w.iron->plWaitFull, "full_level");
    EXPECT_TRUE(w.logged("ads full full_level iron tryLoadFull not init"));

    w.sdk->initCompleted();
    // Completion takes effect in two stages. This step sets isAdsInited, while the held load and
    // the manager's notice follow within the next 0.1 s.
    w.world.step();
    EXPECT_TRUE(w.iron->isAdsInited);
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 0u);
    EXPECT_FALSE(w.logged("ads helper onAdsInitSuc"));
    w.world.advance(0.1);
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 1u);
    EXPECT_TRUE(w.logged("ads helper onAdsInitSuc"));
    EXPECT_TRUE(w.helper->isInitSuc);
    // Two more seconds show that the held name was used once and does not cause another request.
    w.world.advance(2.0);
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 1u);
}

TEST(AdsIronStart, WithoutTheSdkNothingStartsAndLoadsFail) {
    // The first argument picks a phone, as in the banner tests; the second leaves the ironSource
    // service out.
    IronWorld w(false, false);
    IronWorld::store(AdsIron::KeyConsent, 1);
    w.iron->InitAds();
    EXPECT_TRUE(w.logged("mysdk: ads iron no ironSource service"));
    States full, gift, banner;
    w.iron->loadFull("full_default", full.cb());
    w.iron->loadBanner("bn_default", banner.cb());
    w.iron->loadGift("gift_default", gift.cb());
    // 21 s outlasts the twenty-second rewarded poll, so even the slowest path has answered. Each
    // list must then hold exactly one failure, neither lost nor repeated.
    w.world.advance(21.0);
    EXPECT_EQ(full.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(banner.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(gift.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_TRUE(w.logged("ads bn helper onBannerLoadFail 0"));
}

// The answers are read without a step, so they must be given inside the calls themselves. The
// empty call list at the end shows that hiding and destroying a banner do not reach the SDK this
// early either.
TEST(AdsIronStart, CallsBeforeInitAdsAnswerFailureFalseOrZero) {
    IronWorld w;
    States banner, gift;
    EXPECT_FALSE(w.iron->showBanner("bn_home", 1, 0, 0, banner.cb(), 0.0f, false));
    w.iron->loadGift("gift_default", gift.cb());
    EXPECT_EQ(banner.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(gift.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_FALSE(w.iron->showGift("gift_default", 0.0f, nullptr));
    EXPECT_EQ(w.iron->getGiftLoaded("gift_default"), 0);
    w.iron->hideBanner();
    w.iron->destroyBanner();
    EXPECT_TRUE(w.sdk->calls().empty());
}

// Only one adapter may serve the SDK. The later one is disabled from its creation, and InitAds
// does not bring it back.
TEST(AdsIronStart, ASecondAdapterStaysInert) {
    IronWorld w;
    AdsIron& second = w.makeAdapter();
    EXPECT_FALSE(second.isEnable);
    EXPECT_EQ(w.loggedCount("ads iron another adapter already serves ironSource"), 1u);
    // With this stored answer a serving adapter would start inside InitAds, so the empty call list
    // below proves that the second one is blocked and not merely waiting. The first adapter later
    // starts from the same answer.
    IronWorld::store(AdsIron::KeyConsent, 1);
    second.InitAds();
    EXPECT_FALSE(second.isEnable);
    EXPECT_TRUE(w.sdk->calls().empty());
    States full;
    second.loadFull("full_default", full.cb());
    EXPECT_EQ(full.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    // The first one still serves.
    w.iron->InitAds();
    EXPECT_EQ(w.sdk->count("init"), 1u);
    EXPECT_TRUE(w.iron->isEnable);
}

// Uses the real manager instead of the one IronWorld supplies. The test never calls InitAds
// itself, so the init recorded after three frames must come from the manager.
TEST(AdsIronStart, PlacedInTheAdManagerItStartsWithTheManager) {
    testing_support::TestWorld world;
    auto sdk = std::make_shared<testing_support::ScriptedIronSource>();
    auto installed = vendor::ironsource::IronSource::install(sdk);
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    engine::GameObject& managerObject = engine::GameObject::create("AdsHelper");
    // The manager stays inactive while it and the adapter are linked and the consent is stored, so
    // that its start-up already finds all of them in place.
    managerObject.setActive(false);
    auto& manager = managerObject.addComponent<mygame::sdk::AdsHelper>();
    auto& iron = engine::GameObject::create("AdsIron").addComponent<AdsIron>();
    iron.appId = kAppKey;
    manager.adsIron = &iron;
    iron.advhelper = &manager;
    IronWorld::store(AdsIron::KeyConsent, 1);
    managerObject.setActive(true);
    world.stepFrames(3);
    EXPECT_EQ(sdk->callsOf("init"), (Calls{kInit}));
    sdk->initCompleted();
    // Long enough for the short delay between the SDK's completion and the notice that sets
    // isInitSuc.
    world.advance(0.2);
    EXPECT_TRUE(manager.isInitSuc);
    EXPECT_EQ(manager.getAdsFromId(3), &iron);
}

TEST(AdsIronStart, PauseAndResumeReachTheSdk) {
    IronWorld w;
    w.startReady();
    // Clears the start-up calls, so the list below holds just the pause and the resume, in order
    // and with their values unchanged.
    w.sdk->clearCalls();
    w.iron->onApplicationPause(true);
    w.iron->onApplicationPause(false);
    EXPECT_EQ(w.sdk->calls(), (Calls{"onApplicationPause(true)", "onApplicationPause(false)"}));
}

}  // namespace
