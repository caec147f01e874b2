/*
 * Collects ad loads and lets a test answer them by index, in whatever order it likes. startLoad
 * appends the loader and wakes waitForLoads; the fill and fail methods fetch a loader by its
 * zero-based position and raise its outcome, either directly or as a task posted to the service.
 * Answering does not remove a load, so indexes stay stable.
 */
#include "tests/support/ScriptedMobileAds.h"

#include <stdexcept>
#include <utility>

namespace testing_support {

using vendor::mobileads::AdLoader;
using vendor::mobileads::LoadAdError;
using vendor::mobileads::NativeAd;

void ScriptedMobileAds::startLoad(std::shared_ptr<AdLoader> loader) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loads_.push_back(std::move(loader));
    }
    asked_.notify_all();
}

size_t ScriptedMobileAds::loadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_.size();
}

std::vector<std::string> ScriptedMobileAds::units() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> units;
    for (const auto& l : loads_) units.push_back(l->adUnitId());
    return units;
}

std::shared_ptr<AdLoader> ScriptedMobileAds::loader(size_t i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (i >= loads_.size()) throw std::out_of_range("no load " + std::to_string(i) + " was asked for");
    return loads_[i];
}

bool ScriptedMobileAds::waitForLoads(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before sleeping, so loads asked for earlier count too.
    return asked_.wait_for(lock, timeout, [&] { return loads_.size() >= n; });
}

std::shared_ptr<NativeAd> ScriptedMobileAds::fill(size_t i) {
    auto l = loader(i);
    uint64_t n;
    {
        // The lock covers only the counter. raiseLoaded runs without it, so a listener may start
        // the next load from inside the event.
        std::lock_guard<std::mutex> lock(mutex_);
        n = ++made_;
    }
    auto ad = makeAd(l, n);
    l->raiseLoaded(ad);
    return ad;
}

void ScriptedMobileAds::fail(size_t i, const std::string& message) { loader(i)->raiseFailed(LoadAdError{3, message}); }

std::shared_ptr<NativeAd> ScriptedMobileAds::fillOnServiceThread(size_t i) {
    auto l = loader(i);
    uint64_t n;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        n = ++made_;
    }
    auto ad = makeAd(l, n);
    // Nothing waits for the posted task, so the ad may be returned before its event is raised.
    post([l, ad] { l->raiseLoaded(ad); });
    return ad;
}

void ScriptedMobileAds::failOnServiceThread(size_t i, const std::string& message) {
    auto l = loader(i);
    post([l, message] { l->raiseFailed(LoadAdError{3, message}); });
}

}  // namespace testing_support
