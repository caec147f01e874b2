#include "platform/sdks/ironsource/IronSource.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

// Until the simulated mediation is built the service only records what it is told: it never completes
// its start-up, loads nothing and shows nothing.

namespace vendor::ironsource {

IronSource::IronSource(std::shared_ptr<const adsim::AdNetworkSimulation> simulation, std::shared_ptr<AdScreen> screen)
    : simulation_(simulation ? std::move(simulation) : std::make_shared<const adsim::AdNetworkSimulation>()),
      screen_(std::move(screen)),
      worker_([this] { run(); }) {}

IronSource::~IronSource() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.get_id() == std::this_thread::get_id()) worker_.detach();
    else worker_.join();
}

void IronSource::setMetaData(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.metaData.emplace_back(key, value);
}

void IronSource::setConsent(bool consent) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.consent = consent;
}

void IronSource::shouldTrackNetworkState(bool track) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.trackNetworkState = track;
}

void IronSource::init(const std::string& appKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (signals_.appKey.empty()) signals_.appKey = appKey;
}

void IronSource::onApplicationPause(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.paused = paused;
}

void IronSource::loadBanner(std::shared_ptr<BannerSize>, BannerPosition) {}
void IronSource::displayBanner() {}
void IronSource::hideBanner() {}
void IronSource::destroyBanner() {}
int32_t IronSource::deviceScreenWidth() const { return 320; }
void IronSource::loadInterstitial() {}
void IronSource::showInterstitial() {}
bool IronSource::isRewardedVideoAvailable() const { return false; }
void IronSource::showRewardedVideo() {}

IronSource::Signals IronSource::signals() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signals_;
}

void IronSource::post(std::function<void()> work) {
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_all();
}

bool IronSource::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return work_.empty() && !running_; });
}

void IronSource::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !work_.empty(); });
        if (work_.empty()) return;
        std::function<void()> work = std::move(work_.front());
        work_.pop_front();
        running_ = true;
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("ironsource: an event handler raised: ") + e.what());
        }
        work = nullptr;
        lock.lock();
        running_ = false;
        if (work_.empty()) idle_.notify_all();
    }
}

}  // namespace vendor::ironsource
