/*
 * Stands in for the ad service so that a test can see what was asked of it and decide what comes
 * back. Incoming calls become short texts in one mutex-guarded list, which is read as a copy.
 * Settings and the pause call also go on to the base class, while start-up, loading, showing and
 * banner visibility stop at the log. Events travel the other way: a helper builds the payload and
 * gives raise a function, which runs on the service thread before raise returns.
 */
#include "tests/support/ScriptedIronSource.h"

#include <sstream>
#include <utility>

namespace testing_support {

using vendor::ironsource::AdInfo;
using vendor::ironsource::BannerPosition;
using vendor::ironsource::BannerSize;
using vendor::ironsource::Error;
using vendor::ironsource::Events;
using vendor::ironsource::ImpressionData;

namespace {

// Stream output drops trailing zeros: 360.0f becomes "360", where std::to_string would give
// "360.000000".
std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The second field is derived from the network: "ironSource" gives "ironSource-inst".
AdInfo info(const std::string& network, const std::string& unit) { return AdInfo{network, network + "-inst", unit}; }

}  // namespace

ScriptedIronSource::ScriptedIronSource() = default;

void ScriptedIronSource::record(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> ScriptedIronSource::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

// Works on the copy calls() returns and takes no lock itself; holding mutex_ around that call
// would deadlock, since std::mutex is not recursive. rfind from position 0 can match only at the
// start, so "init" finds "init(KEY)" but no text with "init" further in. An empty prefix matches
// every call.
std::vector<std::string> ScriptedIronSource::callsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls())
        if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
}

void ScriptedIronSource::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void ScriptedIronSource::setMetaData(const std::string& key, const std::string& value) {
    // Logged before the base class acts, so anything the base sets off is logged after it.
    record("setMetaData(" + key + "," + value + ")");
    IronSource::setMetaData(key, value);
}

void ScriptedIronSource::setConsent(bool consent) {
    record(std::string("setConsent(") + (consent ? "true" : "false") + ")");
    IronSource::setConsent(consent);
}

void ScriptedIronSource::shouldTrackNetworkState(bool track) {
    record(std::string("shouldTrackNetworkState(") + (track ? "true" : "false") + ")");
    IronSource::shouldTrackNetworkState(track);
}

// Records only: the simulated service's own start-up would complete by itself and load rewarded videos,
// which the tests raise themselves.
void ScriptedIronSource::init(const std::string& appKey) { record("init(" + appKey + ")"); }

void ScriptedIronSource::onApplicationPause(bool paused) {
    record(std::string("onApplicationPause(") + (paused ? "true" : "false") + ")");
    IronSource::onApplicationPause(paused);
}

// `size` must not be null. A non-standard 300x250 size without a container, at the top, gives
// "loadBanner(new 300x250, Top)"; a position other than Top is written as Bottom.
void ScriptedIronSource::loadBanner(std::shared_ptr<BannerSize> size, BannerPosition position) {
    std::string text = "loadBanner(";
    text += size->isStandard() ? "std " : "new ";
    text += std::to_string(size->width()) + "x" + std::to_string(size->height());
    if (size->hasContainerParams())
        text += " container=" + number(size->containerWidth()) + "x" + number(size->containerHeight());
    if (size->isAdaptive()) text += " adaptive";
    text += position == BannerPosition::Top ? ", Top)" : ", Bottom)";
    record(std::move(text));
}

// These six only log. No event follows by itself, so a test that needs an outcome raises it with
// the helpers below.
void ScriptedIronSource::displayBanner() { record("displayBanner"); }
void ScriptedIronSource::hideBanner() { record("hideBanner"); }
void ScriptedIronSource::destroyBanner() { record("destroyBanner"); }
void ScriptedIronSource::loadInterstitial() { record("loadInterstitial"); }
void ScriptedIronSource::showInterstitial() { record("showInterstitial"); }
void ScriptedIronSource::showRewardedVideo() { record("showRewardedVideo"); }

void ScriptedIronSource::raise(std::function<void(Events&)> raiser) {
    post([this, raiser = std::move(raiser)] { raiser(events()); });
    waitIdle();
}

void ScriptedIronSource::initCompleted() {
    raise([](Events& e) { e.sdkInitializationCompleted.raise(); });
}
void ScriptedIronSource::bannerLoaded(const std::string& network) {
    raise([network](Events& e) { e.bannerLoaded.raise(info(network, "banner")); });
}
void ScriptedIronSource::bannerLoadFailed(const std::string& text) {
    raise([text](Events& e) { e.bannerLoadFailed.raise(Error{606, text}); });
}
void ScriptedIronSource::interstitialReady(const std::string& network) {
    raise([network](Events& e) { e.interstitialReady.raise(info(network, "interstitial")); });
}
void ScriptedIronSource::interstitialLoadFailed(const std::string& text) {
    raise([text](Events& e) { e.interstitialLoadFailed.raise(Error{509, text}); });
}
void ScriptedIronSource::interstitialOpened() {
    raise([](Events& e) { e.interstitialOpened.raise(info("ironSource", "interstitial")); });
}
void ScriptedIronSource::interstitialClosed() {
    raise([](Events& e) { e.interstitialClosed.raise(info("ironSource", "interstitial")); });
}
void ScriptedIronSource::interstitialShowFailed(const std::string& text) {
    raise([text](Events& e) { e.interstitialShowFailed.raise(Error{520, text}, info("ironSource", "interstitial")); });
}
// Raises the event alone. isRewardedVideoAvailable() reads the separate rewardedAvailable flag,
// which the test sets first if its listener will ask.
void ScriptedIronSource::rewardedBecameAvailable(const std::string& network) {
    raise([network](Events& e) { e.rewardedAvailable.raise(info(network, "rewarded_video")); });
}
void ScriptedIronSource::rewardedUnavailable() {
    raise([](Events& e) { e.rewardedUnavailable.raise(); });
}
void ScriptedIronSource::rewardedOpened() {
    raise([](Events& e) { e.rewardedOpened.raise(info("ironSource", "rewarded_video")); });
}
void ScriptedIronSource::rewardedRewarded() {
    raise([](Events& e) { e.rewardedRewarded.raise("DefaultRewardedVideo", info("ironSource", "rewarded_video")); });
}
void ScriptedIronSource::rewardedClosed() {
    raise([](Events& e) { e.rewardedClosed.raise(info("ironSource", "rewarded_video")); });
}
void ScriptedIronSource::rewardedShowFailed(const std::string& text) {
    raise([text](Events& e) { e.rewardedShowFailed.raise(Error{1023, text}, info("ironSource", "rewarded_video")); });
}
// Listeners get a pointer to the copy held by the lambda, not to the caller's object. That copy
// goes away with the raiser, so a listener that needs the data later must copy it.
void ScriptedIronSource::impression(const ImpressionData& data) {
    raise([data](Events& e) { e.impressionDataReady.raise(&data); });
}

}  // namespace testing_support
