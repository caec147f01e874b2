// The mobile ads SDK stand-in's native-ad loader: loads answered from the "admob" simulation after the
// unit's frame-time latency, every event on the service thread, generated ads that differ, paid events
// on impressions, and a clear failure without an installed service.
#include "platform/sdks/mobileads/MobileAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace vendor::mobileads;

// What a loader raised, and on which thread.
struct Heard {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::shared_ptr<NativeAd> ad;
    std::vector<AdValue> paid;
    // Owns the subscriptions, whose types differ: a shared_ptr<void> made from make_shared<S>
    // still runs the destructor of S. As the last member it is destroyed first, while the mutex
    // and the lists that the handlers write to still exist.
    std::vector<std::shared_ptr<void>> keep;

    void note(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> got() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    // Takes no lock. listen() fills the list before the test calls LoadAd, and later additions
    // come from the loaded handler, so listen() has to be finished before a load starts.
    template <typename S>
    void hold(S s) {
        keep.push_back(std::make_shared<S>(std::move(s)));
    }
    // Subscribes to the loader's events and turns each into one line of text in `events`, so that
    // a test can compare the whole sequence at once. The handlers capture `this`, so the Heard
    // must stay where it is and outlive the events.
    void listen(AdLoader& loader) {
        hold(loader.subscribeNativeAdLoaded([this](const NativeAdEventArgs& a) {
            {
                // The inner scope releases the mutex before note() below takes it again;
                // std::mutex is not recursive, so holding it across that call would deadlock.
                std::lock_guard<std::mutex> lock(mutex);
                ad = a.nativeAd;
            }
            // Paid events belong to the ad and not to the loader, so they can be subscribed to
            // only once the ad exists. This is done before "loaded" is noted: whoever sees
            // "loaded" knows that the paid handler is in place.
            hold(a.nativeAd->subscribePaidEvent([this](const AdValueEventArgs& v) {
                // note() has to come before the lock, as it locks the same mutex itself.
                note("paid");
                std::lock_guard<std::mutex> lock(mutex);
                paid.push_back(v.adValue);
            }));
            note("loaded");
        }));
        hold(loader.subscribeAdFailedToLoad([this](const AdFailedToLoadEventArgs& a) { note("failed: " + a.loadAdError.GetMessage()); }));
        hold(loader.subscribeNativeAdImpression([this](const EventArgs&) { note("impression"); }));
        hold(loader.subscribeNativeAdOpening([this](const EventArgs&) { note("opening"); }));
        hold(loader.subscribeNativeAdClicked([this](const EventArgs&) { note("clicked"); }));
        hold(loader.subscribeNativeAdClosed([this](const EventArgs&) { note("closed"); }));
    }
};

// Two behaviours for the tests: a unit such as "nt/fills" matches no entry and gets the default,
// an ad after 0.5 s worth 2500 micros in EUR, while "nt/never-1" matches "nt/never*" and fails
// after 0.2 s with "No fill.".
std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation() {
    auto sim = vendor::adsim::AdNetworkSimulation::fromJson(R"({"admob": {
        "default": {"latency": 0.5, "paid": {"precision": 3, "currency": "EUR", "micros": 2500}},
        "units": [{"id": "nt/never*", "fills": false, "error": "No fill.", "latency": 0.2}]}})");
    EXPECT_TRUE(sim) << sim.error();
    return std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(sim).value());
}

// The member order matters: the installation needs the service, and on destruction both go before
// the world whose frames drive the loads. The first step is taken here so that the engine is
// already running when a test loads an ad.
struct Installed {
    testing_support::TestWorld world;
    std::shared_ptr<MobileAds> service = std::make_shared<MobileAds>(simulation());
    MobileAds::Installation installation = MobileAds::install(service);
    Installed() { world.step(); }
};

TEST(MobileAdsNativeTest, LoadsAnswerFromTheSimulationAfterTheirLatencyOnTheServiceThread) {
    Installed in;
    struct Case {
        const char* unit;
        double latency;
        std::string answer;
    } cases[] = {{"nt/fills", 0.5, "loaded"}, {"nt/never-1", 0.2, "failed: No fill."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        auto loader = AdLoader::ForNativeAd(c.unit);
        Heard heard;
        heard.listen(*loader);
        loader->LoadAd(AdRequest{});
        // Stops 0.05 s short of the latency, and the advance below goes 0.05 s past it: for 0.5 s
        // the checks fall at 0.45 and 0.55 s, for 0.2 s at 0.15 and 0.25 s. waitIdle() comes
        // before each check, because an event may still be on its way through the service thread.
        in.world.advance(c.latency - 0.05);
        ASSERT_TRUE(in.service->waitIdle());
        EXPECT_TRUE(heard.got().empty()) << "answered before its latency";
        in.world.advance(0.1);
        ASSERT_TRUE(in.service->waitIdle());
        EXPECT_EQ(heard.got(), std::vector<std::string>{c.answer});
        // Taken only after got() has returned, since got() locks the same mutex.
        std::lock_guard<std::mutex> lock(heard.mutex);
        ASSERT_EQ(heard.threads.size(), 1u);
        EXPECT_EQ(heard.threads[0], in.service->serviceThreadId());
        EXPECT_NE(heard.threads[0], std::this_thread::get_id());
    }
}

TEST(MobileAdsNativeTest, GeneratedAdsCarryTheirContentAndDifferFromEachOther) {
    Installed in;
    // Keeps the ads alive past the loader and the Heard of their round, so the content is read
    // when both are gone.
    std::vector<std::shared_ptr<NativeAd>> ads;
    for (int i = 0; i < 2; ++i) {
        auto loader = AdLoader::ForNativeAd("nt/fills");
        Heard heard;
        heard.listen(*loader);
        loader->LoadAd(AdRequest{});
        in.world.advance(0.6);
        ASSERT_TRUE(in.service->waitIdle());
        std::lock_guard<std::mutex> lock(heard.mutex);
        ASSERT_TRUE(heard.ad);
        ads.push_back(heard.ad);
    }
    for (const auto& ad : ads) {
        EXPECT_FALSE(ad->GetHeadlineText().empty());
        EXPECT_FALSE(ad->GetBodyText().empty());
        EXPECT_FALSE(ad->GetCallToActionText().empty());
        EXPECT_FALSE(ad->GetAdvertiserText().empty());
        EXPECT_FALSE(ad->GetPrice().empty());
        EXPECT_GE(ad->GetStarRating(), 0.0);
        EXPECT_LE(ad->GetStarRating(), 5.0);
        const Image& icon = ad->GetIconTexture();
        // Without this check an empty image would pass the size comparison below, as 0 pixels need
        // 0 bytes. The pixels are packed at 4 bytes each, so a 2 by 2 icon would have 16.
        ASSERT_GT(icon.width, 0);
        EXPECT_EQ(icon.rgba.size(), static_cast<size_t>(icon.width) * icon.height * 4);
        ASSERT_EQ(ad->GetImageTextures().size(), 1u);
        const Image& image = ad->GetImageTextures()[0];
        EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
    }
    EXPECT_NE(ads[0]->GetHeadlineText(), ads[1]->GetHeadlineText());
    EXPECT_NE(ads[0]->GetIconTexture().rgba, ads[1]->GetIconTexture().rgba);
    EXPECT_NE(ads[0]->GetImageTextures()[0].rgba, ads[1]->GetImageTextures()[0].rgba);
}

TEST(MobileAdsNativeTest, ImpressionRaisesThePaidValueAndAClickItsThreeEventsUntilTheAdIsDestroyed) {
    Installed in;
    auto loader = AdLoader::ForNativeAd("nt/fills");
    Heard heard;
    heard.listen(*loader);
    loader->LoadAd(AdRequest{});
    in.world.advance(0.6);
    ASSERT_TRUE(in.service->waitIdle());
    // The pointer is copied out and the lock released before anything is raised: the handlers on
    // the service thread need the mutex, and waitIdle() would otherwise wait for handlers that
    // cannot go on.
    std::shared_ptr<NativeAd> ad;
    {
        std::lock_guard<std::mutex> lock(heard.mutex);
        ad = heard.ad;
    }
    ASSERT_TRUE(ad);
    in.service->recordImpression(ad);
    in.service->recordClick(ad);
    ASSERT_TRUE(in.service->waitIdle());
    // The exact order counts: the impression comes before its paid value, and one click gives
    // clicked, opening and closed.
    EXPECT_EQ(heard.got(),
              (std::vector<std::string>{"loaded", "impression", "paid", "clicked", "opening", "closed"}));
    {
        std::lock_guard<std::mutex> lock(heard.mutex);
        ASSERT_EQ(heard.paid.size(), 1u);
        EXPECT_EQ(heard.paid[0].value, 2500);
        EXPECT_EQ(heard.paid[0].currencyCode, "EUR");
        // The simulation's "precision": 3 arrives as Precise, and its micros and currency arrive
        // unchanged.
        EXPECT_EQ(heard.paid[0].precision, AdValue::PrecisionType::Precise);
        for (std::thread::id t : heard.threads) EXPECT_EQ(t, in.service->serviceThreadId());
    }

    ad->Destroy();
    EXPECT_TRUE(ad->isDestroyed());
    // The test still holds the destroyed ad, so these calls get a valid pointer; the count staying
    // at the six events from before shows that they raise nothing.
    in.service->recordImpression(ad);
    in.service->recordClick(ad);
    ASSERT_TRUE(in.service->waitIdle());
    EXPECT_EQ(heard.got().size(), 6u) << "a destroyed ad raises nothing";
}

TEST(MobileAdsNativeTest, WithoutAnInstalledServiceOrARunningEngineALoadFailsWithAReason) {
    {
        auto loader = AdLoader::ForNativeAd("nt/fills");
        Heard heard;
        heard.listen(*loader);
        loader->LoadAd(AdRequest{});
        // Read without any waiting, as there is no service to wait for: the failure must have been
        // raised by the time LoadAd returns.
        const auto got = heard.got();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NE(got[0].find("failed: "), std::string::npos);
        EXPECT_NE(got[0].find("not installed"), std::string::npos);
    }
    {
        // Installed, but no engine runs: no frame would ever answer.
        auto service = std::make_shared<MobileAds>(simulation());
        auto installation = MobileAds::install(service);
        auto loader = AdLoader::ForNativeAd("nt/fills");
        Heard heard;
        heard.listen(*loader);
        loader->LoadAd(AdRequest{});
        // Here a service is installed, so the failure may come from its thread and has to be
        // waited for.
        ASSERT_TRUE(service->waitIdle());
        const auto got = heard.got();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NE(got[0].find("clock is not running"), std::string::npos);
        std::lock_guard<std::mutex> lock(heard.mutex);
        EXPECT_FALSE(heard.ad);
    }
}

TEST(MobileAdsNativeTest, AServiceThatEndsBeforeItsLoadsAreDueAnswersNothing) {
    testing_support::TestWorld world;
    world.step();
    // Declared outside the block so that it outlives the service and the loader; a late answer
    // would still be recorded and seen.
    Heard heard;
    {
        auto service = std::make_shared<MobileAds>(simulation());
        auto installation = MobileAds::install(service);
        auto loader = AdLoader::ForNativeAd("nt/fills");
        heard.listen(*loader);
        loader->LoadAd(AdRequest{});
    }
    // Goes well past the 0.5 s at which the load would have been answered.
    world.advance(1.0);
    EXPECT_TRUE(heard.got().empty());
}

}  // namespace
