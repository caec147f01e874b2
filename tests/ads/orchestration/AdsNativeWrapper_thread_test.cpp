// The native-ad slot's direct load route with the mobile ads SDK answering on its own thread: each answer
// reaches the slot on the main thread (the next unit is asked only from there), the ad is drawn there, and
// a slot destroyed while an answer is on its way takes nothing. Run under ThreadSanitizer by the test
// command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/AdsNativeAdmob.h"
#include "tests/ads/orchestration/NativeSlotTestSupport.h"

namespace {

using namespace native_slot_testing;

TEST(AdsNativeWrapperThreads, TheDirectRoutesAnswersFromTheSdkThreadAreTakenOnTheMainThread) {
    DirectWorld dw;
    AdsNativeWrapper& slot = makeSlot(directFields());
    dw.step();
    slot.loadAd();
    for (size_t i : {0u, 1u}) {
        dw.sdk->failOnServiceThread(i);
        ASSERT_TRUE(dw.sdk->waitIdle());
        EXPECT_EQ(dw.sdk->loadCount(), i + 1);  // nothing moves before the main thread's queue pass
        EXPECT_TRUE(slot.isLoading);
        dw.step();
    }
    ASSERT_EQ(dw.sdk->loadCount(), 3u);
    auto ad = dw.sdk->fillOnServiceThread(2);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(dw.sdk->waitIdle());
    EXPECT_FALSE(viewOf(slot).adNative);
    dw.w.world.stepFrames(3);
    EXPECT_FALSE(slot.isLoading);
    EXPECT_EQ(viewOf(slot).registeredAd(), ad);
    EXPECT_TRUE(slot.isLoaed);
}

TEST(AdsNativeWrapperThreads, ASlotDestroyedWhileAnAnswerIsOnItsWayTakesNothing) {
    for (int round = 0; round < 20; ++round) {
        DirectWorld dw;
        AdsNativeWrapper& slot = makeSlot(directFields());
        dw.step();
        slot.loadAd();
        ASSERT_EQ(dw.sdk->loadCount(), 1u);
        std::shared_ptr<vendor::mobileads::NativeAd> ad;
        std::thread answer([&] { ad = dw.sdk->fillOnServiceThread(0); });
        engine::destroy(slot.gameObject());
        dw.step();
        answer.join();
        ASSERT_TRUE(dw.sdk->waitIdle());
        dw.w.world.stepFrames(3);
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad.use_count(), 1) << "round " << round << ": nothing holds the ad";
    }
}

}  // namespace
