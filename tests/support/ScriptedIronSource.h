#pragma once
// An ironSource service a test drives: every call the adapter makes is recorded in order as a short
// text ("setMetaData(do_not_sell,true)", "setConsent(false)", "init(KEY)", "loadBanner(std 320x50
// container=360x60 adaptive, Bottom)", "loadInterstitial", ...); rewarded availability and the screen
// width answer what the test sets; and the test raises any SDK event on the service's own thread
// (raise posts it and waits until it has run), then steps the world for the hand-over.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdks/ironsource/IronSource.h"

namespace testing_support {

class ScriptedIronSource : public vendor::ironsource::IronSource {
public:
    ScriptedIronSource();

    void setMetaData(const std::string& key, const std::string& value) override;
    void setConsent(bool consent) override;
    void shouldTrackNetworkState(bool track) override;
    void init(const std::string& appKey) override;
    void onApplicationPause(bool paused) override;
    void loadBanner(std::shared_ptr<vendor::ironsource::BannerSize> size,
                    vendor::ironsource::BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    int32_t deviceScreenWidth() const override { return screenWidth.load(); }
    void loadInterstitial() override;
    void showInterstitial() override;
    bool isRewardedVideoAvailable() const override { return rewardedAvailable.load(); }
    void showRewardedVideo() override;

    std::atomic<bool> rewardedAvailable{false};
    std::atomic<int32_t> screenWidth{360};

    // Every call so far, in order.
    std::vector<std::string> calls() const;
    // The calls that begin with `prefix`.
    std::vector<std::string> callsOf(const std::string& prefix) const;
    size_t count(const std::string& prefix) const { return callsOf(prefix).size(); }
    void clearCalls();

    // Raises an event on the service thread and waits until it has run.
    void raise(std::function<void(vendor::ironsource::Events&)> raiser);

    // Common events, each raised on the service thread.
    void initCompleted();
    void bannerLoaded(const std::string& network = "ironSource");
    void bannerLoadFailed(const std::string& text = "No fill");
    void interstitialReady(const std::string& network = "ironSource");
    void interstitialLoadFailed(const std::string& text = "No fill");
    void interstitialOpened();
    void interstitialClosed();
    void interstitialShowFailed(const std::string& text = "Show failed");
    void rewardedBecameAvailable(const std::string& network = "ironSource");
    void rewardedUnavailable();
    void rewardedOpened();
    void rewardedRewarded();
    void rewardedClosed();
    void rewardedShowFailed(const std::string& text = "Show failed");
    void impression(const vendor::ironsource::ImpressionData& data);

private:
    void record(std::string call);
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// A scripted service, installed while this lives.
struct InstalledIronSource {
    std::shared_ptr<ScriptedIronSource> service = std::make_shared<ScriptedIronSource>();
    vendor::ironsource::IronSource::Installation installation = vendor::ironsource::IronSource::install(service);
    ScriptedIronSource* operator->() const { return service.get(); }
};

}  // namespace testing_support
