// The in-scene ad coordinator: its settings, registry, rotation, consent hand-over, click set-up, the
// app-open guard after a board click and the house default entries.
#include "ads/surfaces/AdCanvasHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/android/JavaValue.h"
#include "platform/engine/DeviceState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Camera.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameHelper.h"
#include "tests/ads/surfaces/AdCanvasTestNetwork.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using adcanvas_test::TestNetwork;
using mygame::sdk::AdCanvasHelper;
using mygame::sdk::AdCanvasSize;
using mygame::sdk::AdCanvasType;
using mygame::sdk::GameAdsHelperBridge;
using mygame::sdk::GameHelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::TTAdCanvas;
using Strings = std::vector<std::string>;

constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";

// Scene, scripted Java side and call record shared by the tests below. Settings that the
// coordinator reads at start-up have to be stored before started() is called.
struct World {
    World() {
        // The language and country queries get fixed answers, so the results don't depend on the
        // machine running the tests.
        java.answer(kGameUtil, "getLanguageCode", std::string("EN"));
        java.answer(kGameUtil, "getDetectedCountryCode", std::string("US"));
    }

    PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }
    testing_support::LogCapture& log() { return world.log(); }

    // A helper of the network, on an object of its own.
    TestNetwork& network(AdCanvasType type, const std::string& name = "") {
        // Without a name the object is called after its key, such as net3. The name matters where
        // the log has to tell two helpers of one network apart.
        auto& h = engine::GameObject::create(name.empty() ? "net" + std::to_string(static_cast<int>(type)) : name)
                      .addComponent<TestNetwork>();
        h.TypeAdCanvas = type;
        // All helpers write to the same record, so a test can check the order between helpers as
        // well as what each was asked.
        h.calls = &calls;
        return h;
    }

    // A coordinator over the helpers in this scene order, woken with them.
    AdCanvasHelper& coordinator(const std::vector<TestNetwork*>& helpers) {
        engine::GameObject& ob = engine::GameObject::create("AdCanvasHelper");
        // The list must be complete before the object becomes active, since activation wakes the
        // coordinator, and the coordinator then wakes its helpers at once, before any frame.
        ob.setActive(false);
        auto& c = ob.addComponent<AdCanvasHelper>();
        for (TestNetwork* h : helpers) c.listAdRes.emplace_back(h);
        ob.setActive(true);
        return c;
    }

    // Helpers of the networks (by default Gadsme 0, Adverty 1, Google 3) and a coordinator started by one
    // frame.
    AdCanvasHelper& started(std::vector<TestNetwork*>* out = nullptr,
                            const std::vector<AdCanvasType>& types = {AdCanvasType::GadsMe, AdCanvasType::AdVerty,
                                                                      AdCanvasType::Google}) {
        std::vector<TestNetwork*> hs;
        for (AdCanvasType t : types) hs.push_back(&network(t));
        if (out) *out = hs;
        AdCanvasHelper& c = coordinator(hs);
        // The frame runs the start calls. Clearing the record afterwards drops the wake and start
        // entries, so a test sees only what it causes itself.
        world.step();
        calls.clear();
        return c;
    }

    // The candidates asked by one request, as "key:genAd(shape)".
    Strings ask(AdCanvasSize type = AdCanvasSize::Size6x5, int typeExcluse = -1) {
        // The record is emptied first, so the result holds this request alone. An exclusion of -1
        // matches no network key.
        calls.clear();
        AdCanvasHelper::GenAd(type, "cv_pl", {0, 0, 0}, false, {0, 0, 1}, nullptr, 0, false, typeExcluse);
        return calls;
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    Strings calls;
};

// ---- Settings and registry ----

TEST(AdCanvasHelper, TheRotationListFollowsTheStoredSettings) {
    // Each case gets a new World, because the list is built from the stored settings at start-up.
    struct Case {
        const char* name;
        std::optional<std::string> list;  // "cf_list_adcanvas"; none: not stored
        int enable;                       // "cf_adcanvas_enable"
        std::vector<int32_t> rotation;
    };
    // The registered keys are 0, 1 and 3. A text that was not stored uses the built-in list, while
    // a stored empty one means every helper. In "x,9,2" the first piece is no number and the
    // others have no helper, so nothing is left and the list is not filled up again.
    const std::vector<Case> cases = {
        {"the default drops the key without a helper and keeps repeats", std::nullopt, 1, {0, 1, 0}},
        {"an empty text takes every helper in scene order", "", 1, {0, 1, 3}},
        {"only commas count as empty", ",,", 1, {0, 1, 3}},
        {"pieces in text order, blanks around numbers allowed", "3, 1,,3", 1, {3, 1, 3}},
        {"no piece names a helper", "x,9,2", 1, {}},
        {"switched off", "0,1", 0, {}},
        {"on only at exactly 1", "0,1", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Storing only when there is a value keeps "not stored" apart from "stored as empty",
        // which give different rotations.
        if (c.list) w.prefs().setString("cf_list_adcanvas", *c.list);
        w.prefs().setInt("cf_adcanvas_enable", c.enable);
        AdCanvasHelper& coordinator = w.started();
        EXPECT_EQ(coordinator.ListTypeAdUse, c.rotation);
        const Strings asked = w.ask();
        EXPECT_EQ(asked.empty(), c.rotation.empty());
        // The helpers are not set to serve, so the answer is null in every case; the record of who
        // was asked is what separates them.
        EXPECT_EQ(AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv", {}, false, {}), nullptr);
    }
}

TEST(AdCanvasHelper, StartUpWakesHelpersOnceInRegistryOrderAndKeepsTheFirstOfEachNetwork) {
    World w;
    TestNetwork& gadsme = w.network(AdCanvasType::GadsMe, "first");
    TestNetwork& google = w.network(AdCanvasType::Google);
    TestNetwork& again = w.network(AdCanvasType::GadsMe, "second");
    AdCanvasHelper& c = w.coordinator({&gadsme, &google, &again});
    EXPECT_EQ(AdCanvasHelper::Instance(), &c);
    // Three helpers were passed but two share key 0, so two remain registered.
    ASSERT_EQ(c.listAdUse.size(), 2u);
    EXPECT_EQ(c.helperOf(0), &gadsme);
    EXPECT_EQ(w.log().containing("adcv AdCanvasHelper type 0 is registered already; the later helper 'second' is left out").size(), 1u);
    // The left-out helper would also have written a "0:" entry, so its absence shows that it was
    // not woken. The start calls below confirm the same for the first frame.
    EXPECT_EQ(w.calls, (Strings{"0:onAwake", "3:onAwake"}));
    w.calls.clear();
    w.world.step();
    EXPECT_EQ(w.calls, (Strings{"0:onStart", "3:onStart"}));

    // A second coordinator leaves the first in place and removes its own object.
    AdCanvasHelper& later = w.coordinator({&gadsme});
    // The object is destroyed during the next frame, so it is watched through a weak reference;
    // the plain reference must not be used after that step.
    engine::Weak<engine::GameObject> laterObject(&later.gameObject());
    w.world.step();
    EXPECT_FALSE(laterObject.alive());
    EXPECT_EQ(AdCanvasHelper::Instance(), &c);
}

TEST(AdCanvasHelper, ADestroyedHelperIsSkippedByEveryCall) {
    World w;
    std::vector<TestNetwork*> hs;
    w.started(&hs);
    // Key 1 sits in the middle of both the registry and the default rotation, so a loop that
    // stopped at the dead entry would miss the helpers after it.
    engine::destroy(hs[1]->gameObject());  // Adverty
    w.world.step();
    w.calls.clear();

    // The rotation 0, 1, 0: the dead entry is a try that asks no one.
    EXPECT_EQ(w.ask(), (Strings{"0:genAd(6x5)", "0:genAd(6x5)"}));
    w.calls.clear();
    AdCanvasHelper::FreeAll();
    GameAdsHelperBridge::CBRequestGDPR.raise(0, "form");
    AdCanvasHelper::InitClick(true, 10.0f);
    // These calls go through the registry, not the rotation. Helper 3 is reached although the
    // default rotation 0, 1, 0 doesn't contain it.
    EXPECT_EQ(w.calls, (Strings{"0:freeAll", "3:freeAll", "0:onShowCmpNative", "3:onShowCmpNative",
                                "0:initClick(true)", "3:initClick(true)"}));
}

TEST(AdCanvasHelper, WithoutACoordinatorTheEntryPointsDoNothing) {
    World w;
    EXPECT_EQ(AdCanvasHelper::Instance(), nullptr);
    // Without a coordinator the answer is 1. That differs from a running coordinator with no house
    // default entries, which answers 0.
    EXPECT_EQ(AdCanvasHelper::cf_adcanvas_alshow(), 1);
    EXPECT_EQ(AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv", {}, false, {}), nullptr);
    AdCanvasHelper::InitClick(true, 3.0f);
    AdCanvasHelper::FreeAd(nullptr);
    AdCanvasHelper::FreeAll();
    AdCanvasHelper::OnChangeCamera(nullptr);
    // Not even the log line that opens a click set-up may appear, so the call ends before doing
    // any work.
    EXPECT_TRUE(w.log().containing("adcv initClick").empty());
}

// ---- Rotation ----

TEST(AdCanvasHelper, ARequestTriesAtMostOneCandidatePerHelperAndTheNextStartsWhereItStopped) {
    World w;
    // Four places for three helpers, so a request covers three of the four and the starting place
    // shifts from one request to the next.
    w.prefs().setString("cf_list_adcanvas", "0,1,3,0");
    w.prefs().setString("cf_adcanvas_video", "");
    w.started();
    // The first request uses places 0, 1, 2 and stops before 3. The second uses 3, 0, 1, which
    // hold the keys 0, 0, 1.
    EXPECT_EQ(w.ask(), (Strings{"0:genAd(6x5)", "1:genAd(6x5)", "3:genAd(6x5)"}));
    EXPECT_EQ(w.ask(), (Strings{"0:genAd(6x5)", "0:genAd(6x5)", "1:genAd(6x5)"}));
    // An excluded network is passed over, and the position still moves past it.
    EXPECT_EQ(w.ask(AdCanvasSize::Size32x5, 3), (Strings{"0:genAd(32x5)", "0:genAd(32x5)"}));
}

TEST(AdCanvasHelper, TheFirstBoardObtainedEndsTheRequest) {
    World w;
    w.prefs().setString("cf_list_adcanvas", "0,3");
    w.prefs().setString("cf_adcanvas_video", "");
    std::vector<TestNetwork*> hs;
    AdCanvasHelper& c = w.started(&hs);
    hs[2]->serves = true;  // Google serves, but has no template: it answers none
    // No board comes back, so all three tries are used. The list has two places, which gives 0, 1,
    // 0 and leaves the position at 1.
    EXPECT_EQ(w.ask(), (Strings{"0:genAd(6x5)", "3:genAd(6x5)", "0:genAd(6x5)"}));
    EXPECT_EQ(c.idxListUse, 1);
}

TEST(AdCanvasHelper, StrongDevicesTurnEveryThirdSquareRequestIntoAVideoBoard) {
    struct Case {
        const char* name;
        int memoryMb;
        std::optional<std::string> video;
        Strings third;  // what the third 6x5 request asks first
    };
    // 4000 and 3999 stand on the two sides of the memory limit. The last case has ample memory, so
    // there only the empty cycle can hold video back.
    const std::vector<Case> cases = {
        {"default cycle 3,0,1 on 4000 MB", 4000, std::nullopt, {"0:genAd(video)"}},
        {"a weak device never asks for video", 3999, std::nullopt, {"0:genAd(6x5)"}},
        {"an empty cycle never asks for video", 8192, "", {"0:genAd(6x5)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Memory and cycle are both set before the coordinator starts, so its start-up finds them.
        w.world.engine().device().systemMemorySize = c.memoryMb;
        if (c.video) w.prefs().setString("cf_adcanvas_video", *c.video);
        // With one helper the default rotation shrinks to 0, 0 and a request gets a single try, so
        // each answer is exactly one entry.
        w.started(nullptr, {AdCanvasType::GadsMe});  // one helper: one candidate per request
        EXPECT_EQ(w.ask(), Strings{"0:genAd(6x5)"});
        // Other shapes never move the video position.
        EXPECT_EQ(w.ask(AdCanvasSize::Size32x5), Strings{"0:genAd(32x5)"});
        EXPECT_EQ(w.ask(), Strings{"0:genAd(6x5)"});
        // This is the fourth request but the third for 6x5. Had the 32x5 one moved the video
        // position, the video would have come a request earlier.
        EXPECT_EQ(w.ask(), c.third);
    }
}

// ---- Consent, camera and clicks ----

TEST(AdCanvasHelper, ConsentAnswersReachTheHelpersAndTheStringIsStoredFirst) {
    World w;
    AdCanvasHelper& c = w.started();
    // Five characters are refused and six accepted further down. The answer with code 2 is ignored
    // although its text is long enough.
    GameAdsHelperBridge::CBRequestGDPR.raise(1, "ABCDE");  // too short
    GameAdsHelperBridge::CBRequestGDPR.raise(2, "ABCDEFG");
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.prefs().getString("mem_iab_tcv2", "none"), "none");

    GameAdsHelperBridge::CBRequestGDPR.raise(1, "ABCDEF");
    EXPECT_EQ(w.prefs().getString("mem_iab_tcv2", "none"), "ABCDEF");
    EXPECT_EQ(w.calls, (Strings{"0:onCMPOK=ABCDEF", "1:onCMPOK=ABCDEF", "3:onCMPOK=ABCDEF"}));
    w.calls.clear();
    // Code 0 asks for the native form and needs no consent string, so a text of one character is
    // enough here.
    GameAdsHelperBridge::CBRequestGDPR.raise(0, "0");
    EXPECT_EQ(w.calls, (Strings{"0:onShowCmpNative", "1:onShowCmpNative", "3:onShowCmpNative"}));

    // The camera is kept and handed to every helper.
    w.calls.clear();
    auto& cam = engine::GameObject::create("Cam").addComponent<engine::Camera>();
    AdCanvasHelper::OnChangeCamera(&cam);
    EXPECT_EQ(c.mainCam.get(), &cam);
    EXPECT_EQ(w.calls, (Strings{"0:onChangeCamera", "1:onChangeCamera", "3:onChangeCamera"}));
}

// The stored switch can overrule the caller. At 0 or below clicks are off even when asked for, and
// the helpers are still told so.
TEST(AdCanvasHelper, ClickSetUpFollowsTheClickSwitch) {
    struct Case {
        const char* name;
        std::optional<int> clickSwitch;
        bool isClick;
        bool enabled;
        std::string ignore;
        const char* helperCall;
        bool secondLine;
    };
    // In the last two cases the set-up stops early: no second log line, and the ray length stays
    // 0. When the caller itself turns clicks off, the set-up runs through and keeps the length of
    // 2.5, but the ignored name stays empty.
    const std::vector<Case> cases = {
        {"default switch, clicks on", std::nullopt, true, true, "UIRoot", "initClick(true)", true},
        {"default switch, clicks off", std::nullopt, false, false, "", "initClick(false)", true},
        {"switch 0 turns clicks off", 0, true, false, "", "initClick(false)", false},
        {"a negative switch too", -1, true, false, "", "initClick(false)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        if (c.clickSwitch) w.prefs().setInt("cf_adcanvas_click", *c.clickSwitch);
        AdCanvasHelper& coordinator = w.started();
        AdCanvasHelper::InitClick(c.isClick, 2.5f, "UIRoot");
        EXPECT_EQ(coordinator.isEnableClick, c.enabled);
        EXPECT_EQ(coordinator.nameUiObIgnore, c.ignore);
        // The log shows what the caller asked for, not the outcome, so with the switch at 0 the
        // line still says True.
        const std::string flag = c.isClick ? "True" : "False";
        EXPECT_EQ(w.log().containing("adcv initClick isClick=" + flag + " lenghtRay=2.5").size(), 1u);
        // The "2" stands before isClick, so neither search text matches the other line and the two
        // counts stay independent.
        EXPECT_EQ(w.log().containing("adcv initClick 2 isClick=" + flag + " lenghtRay=2.5").size(), c.secondLine ? 1u : 0u);
        EXPECT_EQ(coordinator.lenghtRayClick, c.secondLine ? 2.5f : 0.0f);
        // The helpers receive the value after the switch was applied, in registry order.
        EXPECT_EQ(w.calls, (Strings{std::string("0:") + c.helperCall, std::string("1:") + c.helperCall,
                                    std::string("3:") + c.helperCall}));
    }
}

// ---- The app-open guard after a board click ----

struct GuardWorld : World {
    GuardWorld() {
        facade = &engine::GameObject::create("GameHelper").addComponent<GameHelper>();
        net = &network(AdCanvasType::Google);
        coordinator({net});
        world.step();
    }
    bool allowed() const { return facade->isAlowShowOpen; }
    // Counts the calls made to the Java plugin since the start, so it also reveals a repeated
    // release. The member name is tested first, since at(0) would throw for a call without
    // arguments.
    size_t pluginSets(bool value) {
        size_t n = 0;
        for (const auto& call : java.calls())
            if (call.member == "setAllowShowOpen" && android::describe(call.args.at(0)) == (value ? "true" : "false")) ++n;
        return n;
    }
    // As a member initialiser this runs after the World base and before the constructor body, so
    // the dispatcher is in the scene when GameHelper, the network and the coordinator are created.
    mygame::sdk::MainThreadDispatcher& dispatcher =
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
    GameHelper* facade = nullptr;
    TestNetwork* net = nullptr;
};

TEST(AdCanvasHelper, AClickHoldsAppOpenAdsFor3Point5SecondsAndASecondClickRestartsTheWait) {
    GuardWorld w;
    w.net->click();
    // The hold has to reach two places: the flag on the facade and the Java plugin, which is told
    // exactly once for this click.
    EXPECT_FALSE(w.allowed());
    EXPECT_EQ(w.pluginSets(false), 1u);
    EXPECT_EQ(w.log().containing("adcv test onclickTest Test_clicking=True").size(), 1u);
    w.world.advance(3.0);
    w.net->click();  // the wait starts again
    w.world.advance(3.4);
    // 6.4 seconds have passed since the first click, well beyond 3.5, but only 3.4 since the
    // second. The first wait must therefore have lost its effect.
    EXPECT_FALSE(w.allowed());
    EXPECT_TRUE(w.net->guard.clicking());
    w.world.advance(0.2);
    EXPECT_TRUE(w.allowed());
    // Exactly one release: at 3.6 seconds after the second click the running wait ends, and the
    // replaced one has added none of its own.
    EXPECT_EQ(w.pluginSets(true), 1u);
    EXPECT_FALSE(w.net->guard.clicking());
    EXPECT_EQ(w.net->guard.stateClick(), 0);
    EXPECT_EQ(w.log().containing("adcv test click but not openLink").size(), 1u);
}

TEST(AdCanvasHelper, LeavingTheAppAfterAClickWaitsForTheReturnAndThen0Point35Seconds) {
    GuardWorld w;
    w.net->click();
    w.world.engine().applicationPause(true);
    // Going to the background shows that the click opened something, so the click state is cleared
    // at once while the hold itself remains.
    EXPECT_EQ(w.net->guard.stateClick(), 0);
    w.world.advance(5.0);
    EXPECT_FALSE(w.allowed());  // the 3.5 s wait changed nothing
    w.world.engine().applicationPause(false);
    EXPECT_FALSE(w.net->guard.clicking());
    // The return ends the clicking state immediately, but the release has its own delay: 0.3
    // seconds is too early, 0.4 is past 0.35.
    w.world.advance(0.3);
    EXPECT_FALSE(w.allowed());
    w.world.advance(0.1);
    EXPECT_TRUE(w.allowed());
    EXPECT_EQ(w.log().containing("adcv test setFlag ads open").size(), 1u);
    // The message for a click that opened nothing must be missing, which shows that the 3.5 second
    // wait didn't finish the click in the background.
    EXPECT_TRUE(w.log().containing("adcv test click but not openLink").empty());
}

TEST(AdCanvasHelper, AClickWithoutTheNetworksBitLeavesAppOpenAdsAlone) {
    GuardWorld w;
    // Stored after the coordinator has started, so the guard has to look at the switch when the
    // click happens.
    w.prefs().setInt("cf_adcanvas_click", 0x01);  // only Gadsme's bit
    w.net->click();
    EXPECT_TRUE(w.allowed());
    // With the bit missing, the click must leave the plugin, the facade flag and the guard's own
    // state untouched.
    EXPECT_EQ(w.pluginSets(false), 0u);
    EXPECT_FALSE(w.net->guard.clicking());
}

// ---- House default entries ----

TEST(AdCanvasHelper, HouseDefaultEntriesAreReadFromTheStoredText) {
    World w;
    // Entries are split at "#", their parts at ";" and the pictures at ",". This text gives four
    // entries, the last of them empty because of the closing "#".
    w.prefs().setString("adcanvas_v1_6x5", "a.png,b.png;market://x#c.png#d.png;e;f#");
    w.prefs().setInt("adcanvas_6x5_idx", 7);
    w.prefs().setInt("cf_adcanvas_alshow", 2);
    AdCanvasHelper& c = w.started();
    ASSERT_EQ(c.dicDefault.count(AdCanvasSize::Size6x5), 1u);
    const auto& group = c.dicDefault.at(AdCanvasSize::Size6x5);
    ASSERT_EQ(group.list.size(), 4u);
    EXPECT_EQ(group.idx, 0);  // 7 is past the four entries
    EXPECT_EQ(group.list[0]->urlImgs, (Strings{"a.png", "b.png"}));
    // Exactly two parts make pictures and a store link. The third entry, "d.png;e;f", has three,
    // so it gets no link and is still kept.
    EXPECT_EQ(group.list[0]->urlStore, "market://x");
    EXPECT_EQ(group.list[1]->urlImgs, Strings{"c.png"});
    EXPECT_EQ(group.list[2]->urlStore, "");  // three parts: no store link
    // The empty entry is not dropped. It counts towards the four and holds one picture address,
    // which is empty.
    EXPECT_EQ(group.list[3]->urlImgs, Strings{""});
    // The stored 2 comes through because there are entries to show; with none the answer would be
    // 0.
    EXPECT_EQ(AdCanvasHelper::cf_adcanvas_alshow(), 2);

    // A cached picture reaches the callback at once, and the next entry is remembered.
    auto picture = std::make_shared<engine::Texture2D>();
    group.list[0]->textures.push_back(picture);
    std::shared_ptr<TTAdCanvas> delivered;
    // The callback runs before the call returns, so delivered can be compared right away and
    // capturing the locals by reference is sound.
    auto entry = c.getTTDefault(nullptr, AdCanvasSize::Size6x5,
                                [&](std::shared_ptr<TTAdCanvas> e, std::shared_ptr<const engine::Texture2D> t) {
                                    delivered = e;
                                    EXPECT_EQ(t, picture);
                                });
    EXPECT_EQ(entry, group.list[0]);
    EXPECT_EQ(delivered, entry);
    // The position was 0 after the stored 7 was refused, so serving the first entry stores 1 for
    // the next request or the next start.
    EXPECT_EQ(w.prefs().getInt("adcanvas_6x5_idx", -1), 1);
    // No text was stored for this shape, so there is no group and the result is null.
    EXPECT_EQ(c.getTTDefault(nullptr, AdCanvasSize::Size32x5), nullptr);
}

TEST(AdCanvasHelper, WithoutHouseDefaultEntriesAlwaysShowIsOff) {
    World w;
    w.prefs().setInt("cf_adcanvas_alshow", 1);
    AdCanvasHelper& c = w.started();
    EXPECT_TRUE(c.dicDefault.empty());
    // The stored 1 is overruled because there is nothing to show, and a request for an entry then
    // gives null.
    EXPECT_EQ(AdCanvasHelper::cf_adcanvas_alshow(), 0);
    EXPECT_EQ(c.getTTDefault(nullptr, AdCanvasSize::Size6x5), nullptr);
}

}  // namespace
