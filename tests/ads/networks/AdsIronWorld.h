#pragma once
// The ironSource adapter over a scripted SDK: a test world with the main-thread queue, an ad manager
// that notes the preloads it is asked for, and the adapter with its app key.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/networks/AdsIron.h"
#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/ScriptedIronSource.h"
#include "tests/support/TestWorld.h"

namespace iron_testing {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsIron;

constexpr const char* kAppKey = "KEY1abcdefgh";

// The states a callback received, in order.
struct States {
    std::vector<AD_State> got;
    AdCallBack cb() {
        return [this](AD_State s) { got.push_back(s); };
    }
};

struct IronWorld {
    testing_support::TestWorld world;
    std::shared_ptr<testing_support::ScriptedIronSource> sdk = std::make_shared<testing_support::ScriptedIronSource>();
    std::optional<vendor::ironsource::IronSource::Installation> installed;
    testing_support::RecordingAdsHelper* helper = nullptr;
    AdsIron* iron = nullptr;

    // `tablet`: a screen of a tablet's shape; `withService`: the SDK is installed.
    explicit IronWorld(bool tablet = false, bool withService = true) {
        if (tablet) engine::Screen::setResolution(1536, 2048);
        else engine::Screen::setResolution(1080, 1920);
        if (withService) installed.emplace(vendor::ironsource::IronSource::install(sdk));
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        helper = &engine::GameObject::create("AdsHelper").addComponent<testing_support::RecordingAdsHelper>();
        iron = &makeAdapter();
    }

    AdsIron& makeAdapter() {
        AdsIron& made = engine::GameObject::create("AdsIron").addComponent<AdsIron>();
        made.appId = kAppKey;
        made.advhelper = helper;
        return made;
    }

    static void store(const char* key, int value) { mygame::sdk::PlayerPrefsBase::Instance().setInt(key, value); }
    static int stored(const char* key) { return mygame::sdk::PlayerPrefsBase::Instance().getInt(key, -100); }

    // InitAds with a stored consent, so the SDK starts at once, then its start-up completes and the
    // replay 0.1 s later has run.
    void startReady() {
        store(AdsIron::KeyConsent, 1);
        iron->InitAds();
        sdk->initCompleted();
        world.advance(0.2);
    }

    // The SDK's banner load requests so far.
    std::vector<std::string> bannerLoads() const { return sdk->callsOf("loadBanner"); }
    bool logged(const std::string& text) const { return world_log().contains(text); }
    size_t loggedCount(const std::string& text) const { return world_log().containing(text).size(); }
    testing_support::LogCapture& world_log() const { return const_cast<testing_support::TestWorld&>(world).log(); }
};

// How many times the analytics event `name` waits to be sent (the services are not ready in tests).
inline int eventCount(const std::string& name) {
    int n = 0;
    for (const auto& queued : mygame::sdk::FIRhelper::listWaitLog())
        if (queued.nameevent == name) ++n;
    return n;
}

inline void consent(int state, const std::string& des) {
    mygame::sdk::GameAdsHelperBridge::CBRequestGDPR.raise(state, des);
}

}  // namespace iron_testing
