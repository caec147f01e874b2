#pragma once
// A mobile ads service whose loads a test answers: every LoadAd is recorded, and the test fills or fails
// each one when it likes, on the thread it likes (the service's own thread with onServiceThread). Installed
// while it lives.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdks/mobileads/MobileAds.h"

namespace testing_support {

class ScriptedMobileAds : public vendor::mobileads::MobileAds {
public:
    void startLoad(std::shared_ptr<vendor::mobileads::AdLoader> loader) override;

    size_t loadCount() const;
    // The ad unit of every load asked for, in order.
    std::vector<std::string> units() const;
    std::shared_ptr<vendor::mobileads::AdLoader> loader(size_t i) const;
    // Waits until `n` loads were asked for; false on time-out.
    bool waitForLoads(size_t n, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // Answers load `i` on the calling thread: a new generated ad (returned), or a failure with `message`.
    std::shared_ptr<vendor::mobileads::NativeAd> fill(size_t i);
    void fail(size_t i, const std::string& message = "No fill.");
    // The same, raised on the service's thread; fillOnServiceThread answers the ad it raises.
    std::shared_ptr<vendor::mobileads::NativeAd> fillOnServiceThread(size_t i);
    void failOnServiceThread(size_t i, const std::string& message = "No fill.");

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable asked_;
    std::vector<std::shared_ptr<vendor::mobileads::AdLoader>> loads_;
    uint64_t made_ = 0;
};

// A scripted service, installed while this lives.
struct InstalledMobileAds {
    std::shared_ptr<ScriptedMobileAds> service = std::make_shared<ScriptedMobileAds>();
    vendor::mobileads::MobileAds::Installation installation = vendor::mobileads::MobileAds::install(service);
    ScriptedMobileAds* operator->() const { return service.get(); }
};

}  // namespace testing_support
