#pragma once
// What the myTarget and Yandex adapter tests share: a scene placed as the first scene places an adapter
// (the ad manager, inactive until its reference is set, the main-thread queue, the real bridge whose
// command target is a recording controller), and the cases both networks must pass, as a typed test
// suite each test file instantiates with its network.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace floorlist_testing {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::ObjectAdsCf;

// The controller commands, as text ("loadFull(1000011)"), and the names of those sent.
template <class IF>
class RecordingController : public IF {
public:
    std::vector<std::string> calls;

    void Initialize() override { calls.push_back("Initialize()"); }
    void addTestDevice(const std::string& deviceId) override { calls.push_back("addTestDevice(" + deviceId + ")"); }
    void setTestMode(bool isTestMode) override { calls.push_back(std::string("setTestMode(") + (isTestMode ? "1" : "0") + ")"); }
    void setBannerPos(int pos, int width, float dxCenter) override {
        calls.push_back("setBannerPos(" + std::to_string(pos) + "," + std::to_string(width) + "," + num(dxCenter) + ")");
    }
    void showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) override {
        calls.push_back("showBanner(" + adsId + "," + std::to_string(pos) + "," + std::to_string(width) + "," +
                        std::to_string(orien) + "," + (iPad ? "1" : "0") + "," + num(dxCenter) + ")");
    }
    void hideBanner() override { calls.push_back("hideBanner()"); }
    void clearCurrFull() override { calls.push_back("clearCurrFull()"); }
    void loadFull(const std::string& adsId) override { calls.push_back("loadFull(" + adsId + ")"); }
    bool showFull() override {
        calls.push_back("showFull()");
        return true;
    }
    void clearCurrGift() override { calls.push_back("clearCurrGift()"); }
    void loadGift(const std::string& adsId) override { calls.push_back("loadGift(" + adsId + ")"); }
    bool showGift() override {
        calls.push_back("showGift()");
        return true;
    }

    // The first argument of every command named `method`, in order.
    std::vector<std::string> firstArgs(const std::string& method) const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            if (!c.starts_with(method + "(")) continue;
            const size_t open = c.find('(');
            const size_t end = c.find_first_of(",)", open);
            out.push_back(c.substr(open + 1, end - open - 1));
        }
        return out;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const std::string& c : calls) n += c.starts_with(method + "(") ? 1 : 0;
        return n;
    }

private:
    static std::string num(float v) {
        std::string t = std::to_string(v);
        while (t.size() > 1 && t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }
};

// The states a callback received, in order.
struct States {
    std::vector<AD_State> got;
    AdCallBack cb() {
        return [this](AD_State s) { got.push_back(s); };
    }
};

inline std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(';', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

template <class T>
std::vector<std::string> idsOf(const mygame::sdk::AdPlacementTable<T>& table, const char* key) {
    std::vector<std::string> ids;
    if (const T* record = table.find(key))
        for (const auto& item : record->adECPM.list) ids.push_back(item.adsId);
    return ids;
}

// The scene of one network. `Net` names the adapter, bridge and command interface, the bridge's
// command-target field and the three floor-list fields.
template <class Net>
struct NetWorld {
    using Adapter = typename Net::Adapter;
    using Bridge = typename Net::Bridge;

    testing_support::ScriptedJava java;  // whatever the bridge asks of the Java side is answered
    testing_support::TestWorld world;
    RecordingController<typename Net::IF> controller;
    testing_support::RecordingAdsHelper* helper = nullptr;
    Adapter* ads = nullptr;
    Bridge* bridge = nullptr;

    // `floors` (banner, interstitial, rewarded), when given, replace the configuration's lists before the
    // adapter's first frame.
    explicit NetWorld(const std::vector<std::string>* floors = nullptr) {
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        bridge = &engine::GameObject::create("bridge").template addComponent<Bridge>();
        Net::target(*bridge) = &controller;
        // As the first scene places the AdMob adapter: the manager's object stays inactive until the
        // adapter reference is set, so the manager registers it.
        auto& managerObject = engine::GameObject::create("AdsHelper");
        managerObject.setActive(false);
        helper = &managerObject.addComponent<testing_support::RecordingAdsHelper>();
        ads = &engine::GameObject::create(Net::objectName).template addComponent<Adapter>();
        Net::reference(*helper) = ads;
        ads->advhelper = helper;
        managerObject.setActive(true);
        if (floors) {
            config().*Net::bannerFloors = floors->at(0);
            config().*Net::fullFloors = floors->at(1);
            config().*Net::giftFloors = floors->at(2);
        }
        world.step();  // first frames: the lists, the network names, the subscriptions
        controller.calls.clear();
        world.log().clear();
    }

    ObjectAdsCf& config() { return *helper->currConfig; }
    void step() { world.step(); }
    size_t logged(const std::string& line) { return world.log().containing("mysdk: " + line).size(); }
    size_t bannerFailsTold() { return logged("ads bn helper onBannerLoadFail 0"); }
    size_t bannerOksTold() { return logged("ads bn onBannerLoadOk 0"); }
};

// Ids of three per format that the tests use in place of the built-in ones.
inline const std::vector<std::string> kFloors{"B0001;B0002;B0003", "F0001;F0002;F0003", "G0001;G0002;G0003"};

// One full-screen format, as the cases drive it.
template <class Net>
struct Format {
    const char* name;
    const char* loadCmd;
    const char* showCmd;
    const char* clearCmd;
    std::string ObjectAdsCf::*floors;
    void (*load)(typename Net::Adapter&, AdCallBack);
    bool (*show)(typename Net::Adapter&, float, AdCallBack);
    int (*loaded)(typename Net::Adapter&);
    void (*clear)(typename Net::Adapter&);
    void (*init)(typename Net::Adapter&);
    void (*reportLoaded)(typename Net::Bridge&);
    void (*reportLoadFail)(typename Net::Bridge&, const std::string&);
    void (*reportShowed)(typename Net::Bridge&);
    void (*reportFailedToShow)(typename Net::Bridge&, const std::string&);
    void (*reportDismissed)(typename Net::Bridge&);
    std::vector<std::string> ids;  // the test list of the format
};

template <class Net>
std::vector<Format<Net>> formats() {
    using A = typename Net::Adapter;
    using B = typename Net::Bridge;
    return {
        Format<Net>{"full", "loadFull", "showFull", "clearCurrFull", Net::fullFloors,
                    [](A& a, AdCallBack cb) { a.loadFull("full_default", std::move(cb)); },
                    [](A& a, float delay, AdCallBack cb) { return a.showFull("full_default", false, delay, std::move(cb)); },
                    [](A& a) { return a.getFullLoaded("full_default"); },
                    [](A& a) { a.clearCurrFull("full_default"); },
                    [](A& a) { a.initFull(); },
                    [](B& b) { b.onFullLoaded(); },
                    [](B& b, const std::string& e) { b.onFullLoadFail(e); },
                    [](B& b) { b.onFullShowed(); },
                    [](B& b, const std::string& e) { b.onFullFailedToShow(e); },
                    [](B& b) { b.onFullDismissed(); },
                    split(kFloors[1])},
        Format<Net>{"gift", "loadGift", "showGift", "clearCurrGift", Net::giftFloors,
                    [](A& a, AdCallBack cb) { a.loadGift("gift_default", std::move(cb)); },
                    [](A& a, float delay, AdCallBack cb) { return a.showGift("gift_default", delay, std::move(cb)); },
                    [](A& a) { return a.getGiftLoaded("gift_default"); },
                    [](A& a) { a.clearCurrGift("gift_default"); },
                    [](A& a) { a.initGift(); },
                    [](B& b) { b.onGiftLoaded(); },
                    [](B& b, const std::string& e) { b.onGiftLoadFail(e); },
                    [](B& b) { b.onGiftShowed(); },
                    [](B& b, const std::string& e) { b.onGiftFailedToShow(e); },
                    [](B& b) { b.onGiftDismissed(); },
                    split(kFloors[2])},
    };
}

// A loaded ad of format `f` (its first id loads).
template <class Net>
void loadFirst(NetWorld<Net>& w, const Format<Net>& f) {
    f.load(*w.ads, nullptr);
    f.reportLoaded(*w.bridge);
    w.step();
}

template <class Net>
class FloorListCases : public ::testing::Test {};
TYPED_TEST_SUITE_P(FloorListCases);

// The floor lists: a text of 2 characters or fewer takes the configuration's own default (written back),
// short ids and repeats are skipped, and an all-short list leaves an empty waterfall whose every load
// answers AD_LOAD_FAIL once without a command.
TYPED_TEST_P(FloorListCases, FloorListsFallBackSkipAndFailWhenEmpty) {
    using Net = TypeParam;
    struct Case {
        std::string remote;
        bool fallsBack;
        std::vector<std::string> ids;  // when not falling back
    };
    const std::vector<Case> cases{
        {"", true, {}},
        {"ab", true, {}},
        {"A123;B456;A123;xyz", false, {"A123", "B456"}},
        {"a;b", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("remote=\"" + c.remote + "\"");
        NetWorld<Net> w;
        ObjectAdsCf& cf = w.config();
        const std::string builtIn[3] = {cf.*Net::bannerFloors, cf.*Net::fullFloors, cf.*Net::giftFloors};
        cf.*Net::bannerFloors = c.remote;
        cf.*Net::fullFloors = c.remote;
        cf.*Net::giftFloors = c.remote;
        w.helper->initECPMFloorMytarget();
        const std::vector<std::string> got[3] = {idsOf(w.ads->dicPLBanner, "bn_default"),
                                                 idsOf(w.ads->dicPLFull, "full_default"),
                                                 idsOf(w.ads->dicPLGift, "gift_default")};
        const std::string now[3] = {cf.*Net::bannerFloors, cf.*Net::fullFloors, cf.*Net::giftFloors};
        for (int i = 0; i < 3; ++i) {
            if (c.fallsBack) {
                EXPECT_EQ(builtIn[i].size() > 2, true);
                EXPECT_EQ(now[i], builtIn[i]) << "the built-in list is written back";
                EXPECT_EQ(got[i], split(builtIn[i]));
                EXPECT_EQ(got[i].size(), 3u);
            } else {
                EXPECT_EQ(now[i], c.remote);
                EXPECT_EQ(got[i], c.ids);
            }
        }
        if (!c.ids.empty() || c.fallsBack) continue;
        // Empty waterfalls.
        States banner, full, gift;
        w.ads->loadBanner("bn_default", banner.cb());
        w.ads->loadFull("full_default", full.cb());
        w.ads->loadGift("gift_default", gift.cb());
        w.step();
        EXPECT_EQ(banner.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_EQ(full.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_EQ(gift.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_EQ(w.bannerFailsTold(), 1u);
        EXPECT_TRUE(w.controller.calls.empty());
        EXPECT_FALSE(w.ads->dicPLFull.find("full_default")->isLoading);
    }
}

// A full-screen walk: each id once, in order; the last one fails, the walk waits 1 s (a load asked then
// joins it) and ends with one AD_LOAD_FAIL for each caller and no fourth command. A later walk that
// loads answers AD_LOAD_OK once; a load asked while loaded sends nothing and calls nothing.
TYPED_TEST_P(FloorListCases, FullScreenWalkRetriesOnceThenFailsOnce) {
    using Net = TypeParam;
    for (const Format<Net>& f : formats<Net>()) {
        SCOPED_TRACE(f.name);
        NetWorld<Net> w(&kFloors);
        States first, joiner, late;
        f.load(*w.ads, first.cb());
        for (int i = 0; i < 3; ++i) {
            f.reportLoadFail(*w.bridge, "no fill");
            w.step();
        }
        EXPECT_EQ(w.controller.firstArgs(f.loadCmd), f.ids);
        EXPECT_TRUE(first.got.empty()) << "the last id is retried 1 s later";
        f.load(*w.ads, joiner.cb());
        w.world.advance(0.9);
        EXPECT_TRUE(first.got.empty());
        w.world.advance(0.2);
        EXPECT_EQ(first.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_EQ(joiner.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
        EXPECT_EQ(w.controller.count(f.loadCmd), 3u);
        w.world.advance(2.0);
        EXPECT_EQ(first.got.size(), 1u);

        // A new walk: the first id fails, the second loads.
        f.load(*w.ads, late.cb());
        f.reportLoadFail(*w.bridge, "no fill");
        w.step();
        f.reportLoaded(*w.bridge);
        w.step();
        EXPECT_EQ(late.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
        EXPECT_EQ(f.loaded(*w.ads), 1);
        const size_t sent = w.controller.calls.size();
        States busy;
        f.load(*w.ads, busy.cb());
        w.world.advance(1.5);
        EXPECT_TRUE(busy.got.empty());
        EXPECT_EQ(w.controller.calls.size(), sent);
        EXPECT_EQ(late.got.size(), 1u);
    }
}

// Show sequences: the states each event order gives, the close hooks' preloads 2 s later, a stale
// reward that does not count for the next show, a show refused for want of an ad.
TYPED_TEST_P(FloorListCases, ShowSequencesReportEachStateOnce) {
    using Net = TypeParam;
    using S = AD_State;
    struct Case {
        const char* name;
        bool gift;
        std::vector<std::string> events;  // "showed", "reward", "dismissed", "failed"
        std::vector<AD_State> states;
        size_t preloads;  // one per closing event (dismissed or failed)
    };
    const std::vector<Case> cases{
        {"full shown and closed", false, {"showed", "dismissed"}, {S::AD_SHOW, S::AD_CLOSE}, 1},
        {"full failed then closed", false, {"failed", "dismissed"}, {S::AD_SHOW_FAIL, S::AD_CLOSE}, 2},
        {"gift rewarded", true, {"showed", "reward", "dismissed"}, {S::AD_SHOW, S::AD_REWARD_OK, S::AD_CLOSE}, 1},
        {"gift not rewarded", true, {"showed", "dismissed"}, {S::AD_SHOW, S::AD_REWARD_FAIL, S::AD_CLOSE}, 1},
        {"gift reward after close", true, {"showed", "dismissed", "reward"}, {S::AD_SHOW, S::AD_REWARD_FAIL, S::AD_CLOSE}, 1},
        {"gift failed, then a stray close", true, {"failed", "dismissed"}, {S::AD_REWARD_FAIL, S::AD_SHOW_FAIL}, 2},
        {"gift stale reward before the show", true, {"stale", "showed", "dismissed"},
         {S::AD_SHOW, S::AD_REWARD_FAIL, S::AD_CLOSE}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetWorld<Net> w(&kFloors);
        w.helper->isFullLoadWhenClose = true;
        w.helper->isGiftLoadWhenClose = true;
        const Format<Net> f = formats<Net>()[c.gift ? 1 : 0];
        loadFirst(w, f);
        States show;
        bool stale = false;
        for (const std::string& e : c.events) stale = stale || e == "stale";
        if (stale) {
            w.bridge->onGiftReward();  // a reward left over from an earlier show
            w.step();
        }
        ASSERT_TRUE(f.show(*w.ads, 0.0f, show.cb()));
        EXPECT_EQ(w.controller.count(f.showCmd), 1u);
        for (const std::string& e : c.events) {
            if (e == "showed") f.reportShowed(*w.bridge);
            if (e == "reward") w.bridge->onGiftReward();
            if (e == "dismissed") f.reportDismissed(*w.bridge);
            if (e == "failed") f.reportFailedToShow(*w.bridge, "gone");
            w.step();
        }
        EXPECT_EQ(show.got, c.states);
        EXPECT_EQ(f.loaded(*w.ads), 0);
        w.world.advance(2.1);
        const char* preload = c.gift ? "loadGift4ThisTurn" : "loadFull4ThisTurn";
        size_t preloads = 0;
        for (const auto& p : w.helper->preloads) preloads += p.operation == preload ? 1 : 0;
        EXPECT_EQ(preloads, c.preloads);
    }
    // Refused for want of an ad: false, nothing sent, nothing called.
    for (const Format<Net>& f : formats<Net>()) {
        NetWorld<Net> w(&kFloors);
        States show;
        EXPECT_FALSE(f.show(*w.ads, 0.0f, show.cb()));
        f.reportShowed(*w.bridge);
        w.step();
        EXPECT_TRUE(show.got.empty());
        EXPECT_EQ(w.controller.count(f.showCmd), 0u);
    }
}

// A delayed show answers true at once and sends the show after the delay.
TYPED_TEST_P(FloorListCases, DelayedShowSendsAfterTheDelay) {
    using Net = TypeParam;
    for (const Format<Net>& f : formats<Net>()) {
        SCOPED_TRACE(f.name);
        NetWorld<Net> w(&kFloors);
        loadFirst(w, f);
        States show;
        EXPECT_TRUE(f.show(*w.ads, 1.5f, show.cb()));
        w.world.advance(1.4);
        EXPECT_EQ(w.controller.count(f.showCmd), 0u);
        EXPECT_EQ(f.loaded(*w.ads), Net::clearsLoadedOnShow ? 0 : 1);
        w.world.advance(0.2);
        EXPECT_EQ(w.controller.count(f.showCmd), 1u);
    }
}

// A configuration applied during a load or a show: the new record takes the waiting callbacks, the walk
// and the show, so every caller hears its states once.
TYPED_TEST_P(FloorListCases, ConfigurationMidLoadOrShowKeepsCallbacks) {
    using Net = TypeParam;
    using S = AD_State;
    for (const Format<Net>& f : formats<Net>()) {
        SCOPED_TRACE(f.name);
        {
            NetWorld<Net> w(&kFloors);
            States load;
            f.load(*w.ads, load.cb());
            w.helper->initECPMFloorMytarget();
            f.reportLoaded(*w.bridge);
            w.step();
            EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_OK});
            EXPECT_EQ(f.loaded(*w.ads), 1);
        }
        {
            // During the 1 s retry wait, with a new list: the retry still ends the walk once.
            NetWorld<Net> w(&kFloors);
            States load;
            f.load(*w.ads, load.cb());
            for (int i = 0; i < 3; ++i) {
                f.reportLoadFail(*w.bridge, "no fill");
                w.step();
            }
            w.config().*f.floors = "N0001;N0002";
            f.init(*w.ads);
            w.world.advance(1.1);
            EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_FAIL});
            EXPECT_EQ(w.controller.count(f.loadCmd), 3u);
        }
        {
            NetWorld<Net> w(&kFloors);
            loadFirst(w, f);
            States show;
            ASSERT_TRUE(f.show(*w.ads, 0.0f, show.cb()));
            f.reportShowed(*w.bridge);
            if (std::string(f.name) == "gift") w.bridge->onGiftReward();
            w.step();
            w.helper->initECPMFloorMytarget();
            f.reportDismissed(*w.bridge);
            w.step();
            if (std::string(f.name) == "gift")
                EXPECT_EQ(show.got, (std::vector<S>{S::AD_SHOW, S::AD_REWARD_OK, S::AD_CLOSE}));
            else
                EXPECT_EQ(show.got, (std::vector<S>{S::AD_SHOW, S::AD_CLOSE}));
        }
    }
    // A banner load under way when the list changes: the id that loads is marked where it now stands.
    NetWorld<Net> w(&kFloors);
    States load;
    w.ads->loadBanner("bn_default", load.cb());
    w.config().*Net::bannerFloors = "B0009;B0001";
    w.ads->initBanner();
    w.bridge->onBannerLoaded();
    w.step();
    EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_OK});
    States show;
    EXPECT_TRUE(w.ads->showBanner("bn_default", 1, 320, 100, show.cb(), 0.0f, false));
    EXPECT_EQ(w.controller.firstArgs("showBanner").back(), "B0001");
    EXPECT_EQ(show.got, std::vector<S>{S::AD_SHOW});
}

// Banner walk: failures step through the ids with no delay; the id that loads is marked, and every later
// show sends it at once (also after destroyBanner); a walk that meets a marked id ends AD_LOAD_OK
// without sending it; a walk that runs out answers AD_LOAD_FAIL once, queued, and tells the manager.
TYPED_TEST_P(FloorListCases, BannerWalkMarksAndPreloadedShow) {
    using Net = TypeParam;
    using S = AD_State;
    {
        NetWorld<Net> w(&kFloors);
        w.helper->bnCurrShow = Net::key;
        States load;
        EXPECT_FALSE(w.ads->showBanner("bn_default", 1, 320, 100, load.cb(), 0.5f, false));
        w.bridge->onBannerLoadFail("no fill");
        w.step();
        w.bridge->onBannerLoadFail("no fill");
        w.step();
        w.bridge->onBannerLoaded();
        w.step();
        EXPECT_EQ(load.got, std::vector<S>{S::AD_LOAD_OK});
        EXPECT_EQ(w.controller.firstArgs("showBanner"), split(kFloors[0]));
        EXPECT_EQ(w.controller.calls.front(), "showBanner(B0001,1,320,0,0,0.5)");
        EXPECT_EQ(w.bannerOksTold(), 1u);
        EXPECT_EQ(w.logged("ads bn ads helper hide other=" + std::to_string(Net::key)), 1u);
        EXPECT_EQ(w.controller.count("hideBanner"), 0u) << "a banner wanted on screen stays";

        w.ads->destroyBanner();
        States again;
        EXPECT_TRUE(w.ads->showBanner("bn_default", 0, 300, 100, again.cb(), 0.0f, false));
        EXPECT_EQ(w.controller.calls.back(), "showBanner(B0003,0,300,0,0,0)");
        EXPECT_EQ(again.got, std::vector<S>{S::AD_SHOW});
        w.step();
        EXPECT_EQ(again.got.size(), 1u);

        // A new load walks from the top and meets the marked id: AD_LOAD_OK, queued, nothing sent for it.
        w.ads->hideBanner();
        const size_t before = w.controller.count("showBanner");
        States reload;
        w.ads->loadBanner("bn_default", reload.cb());
        w.bridge->onBannerLoadFail("no fill");
        w.step();
        w.bridge->onBannerLoadFail("no fill");
        w.step();
        EXPECT_EQ(reload.got, std::vector<S>{S::AD_LOAD_OK});
        EXPECT_EQ(w.controller.count("showBanner"), before + 2);
        EXPECT_EQ(w.controller.firstArgs("showBanner").back(), "B0002");
        // A failure after a pre-loaded show clears the marks and tells the manager; the next show loads.
        const size_t fails = w.bannerFailsTold();
        EXPECT_TRUE(w.ads->showBanner("bn_default", 1, 320, 100, nullptr, 0.0f, false));
        w.bridge->onBannerLoadFail("expired");
        w.step();
        EXPECT_EQ(w.bannerFailsTold(), fails + 1);
        EXPECT_FALSE(w.ads->showBanner("bn_default", 1, 320, 100, nullptr, 0.0f, false));
        EXPECT_EQ(w.controller.firstArgs("showBanner").back(), "B0001");
    }
    // All ids fail: one AD_LOAD_FAIL, then the manager is told; nothing more is sent.
    NetWorld<Net> none(&kFloors);
    States fail;
    none.ads->loadBanner("bn_default", fail.cb());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(fail.got.empty());
        none.bridge->onBannerLoadFail("no fill");
        none.step();
    }
    EXPECT_EQ(fail.got, std::vector<S>{S::AD_LOAD_FAIL});
    EXPECT_EQ(none.bannerFailsTold(), 1u);
    EXPECT_EQ(none.controller.count("showBanner"), 3u);
    none.world.advance(2.0);
    EXPECT_EQ(fail.got.size(), 1u);
    EXPECT_EQ(none.controller.count("showBanner"), 3u);
}

// Banner requests while a load runs: a show only moves the banner (false, its callback untouched); a new
// load takes over the result and the callback it replaces hears AD_LOAD_FAIL once; a banner that loads
// when nobody wants it on screen is hidden.
TYPED_TEST_P(FloorListCases, BannerRequestsDuringALoad) {
    using Net = TypeParam;
    using S = AD_State;
    NetWorld<Net> w(&kFloors);
    States first, show, second;
    w.ads->loadBanner("bn_default", first.cb());
    EXPECT_FALSE(w.ads->showBanner("bn_default", 0, 400, 100, show.cb(), 1.5f, false));
    EXPECT_EQ(w.controller.calls.back(), "setBannerPos(0,400,1.5)");
    EXPECT_EQ(w.controller.count("showBanner"), 1u);
    w.ads->loadBanner("bn_default", second.cb());
    w.step();
    EXPECT_EQ(first.got, std::vector<S>{S::AD_LOAD_FAIL});
    EXPECT_EQ(w.bannerFailsTold(), 1u);
    w.ads->hideBanner();
    const size_t hides = w.controller.count("hideBanner");
    w.bridge->onBannerLoaded();
    w.step();
    EXPECT_EQ(second.got, std::vector<S>{S::AD_LOAD_OK});
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_TRUE(show.got.empty());
    EXPECT_EQ(w.controller.count("hideBanner"), hides + 1) << "loaded while not wanted on screen";
    EXPECT_EQ(w.controller.count("showBanner"), 1u);
}

// Placed as the first scene places an adapter: the manager registers it (its start and hide reach it),
// its first frame sets the network names, and once destroyed it hears nothing.
TYPED_TEST_P(FloorListCases, RegisteredStartedAndUnsubscribed) {
    using Net = TypeParam;
    NetWorld<Net> w(&kFloors);
    EXPECT_EQ(w.ads->getname(), Net::name);
    EXPECT_EQ(w.ads->adsType, Net::key);
    EXPECT_EQ(w.ads->fullAdNetwork, Net::adNetwork);
    EXPECT_EQ(w.ads->giftAdNetwork, Net::adNetwork);
    EXPECT_TRUE(w.ads->isInit());
    w.ads->isEnable = false;
    w.ads->InitAds();
    EXPECT_TRUE(w.ads->isEnable);
    EXPECT_EQ(w.controller.calls.back(), "Initialize()");
    w.helper->hideOtherBanner(0);
    EXPECT_EQ(w.controller.calls.back(), "hideBanner()");
    const Format<Net> f = formats<Net>()[0];
    f.load(*w.ads, nullptr);
    engine::destroy(*w.ads);
    w.step();
    EXPECT_EQ(Net::Bridge::onInterstitialLoaded().handlerCount(), 0u);
    EXPECT_EQ(Net::Bridge::onBNLoaded().handlerCount(), 0u);
    f.reportLoaded(*w.bridge);
    w.step();  // nothing left to hear it
}

REGISTER_TYPED_TEST_SUITE_P(FloorListCases, FloorListsFallBackSkipAndFailWhenEmpty,
                            FullScreenWalkRetriesOnceThenFailsOnce, ShowSequencesReportEachStateOnce,
                            DelayedShowSendsAfterTheDelay, ConfigurationMidLoadOrShowKeepsCallbacks,
                            BannerWalkMarksAndPreloadedShow, BannerRequestsDuringALoad,
                            RegisteredStartedAndUnsubscribed);

}  // namespace floorlist_testing
