// The country code pushed to DeviceUtilClient by Java on a Java thread. Run under ThreadSanitizer by
// the test command.
#include "sdk/core/DeviceUtilClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"  // LogCapture

namespace {

using mygame::sdk::DeviceUtilClient;
using mygame::sdk::GetCountryCodeArgs;
using namespace std::chrono_literals;

constexpr const char* kListener = "mygame.plugin.util.IFGetCountry";

// What handlers saw, waited for with a deadline.
struct Received {
    // Called on the thread Java pushes from, so the lock covers all three lists. Entry i of each
    // list belongs to the same call.
    void add(DeviceUtilClient& sender, const GetCountryCodeArgs& args) {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(args.CountryCode);
        senders.push_back(&sender);
        threads.push_back(std::this_thread::get_id());
        cv.notify_all();
    }
    bool waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked under the lock before waiting and after each wake-up, so a call
        // that came in earlier is not missed. The answer is false if fewer than n calls arrived in
        // 10 s.
        return cv.wait_for(lock, 10s, [&] { return codes.size() >= n; });
    }
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> codes;
    std::vector<DeviceUtilClient*> senders;
    std::vector<std::thread::id> threads;
};

TEST(DeviceUtilClientThreads, WithoutHandlersTheCountryIsIgnored) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    DeviceUtilClient client;
    Received received;
    client.onGetCountryCode.subscribe([&](DeviceUtilClient& s, const GetCountryCodeArgs& a) { received.add(s, a); })
        .unsubscribe();  // subscribed and gone again: no handlers
    // The rest of the test means something only if the handler list is really empty when Java
    // pushes.
    ASSERT_TRUE(client.onGetCountryCode.empty());

    auto push = java.fire(kListener, "ongetCountry", {std::string("VN")});
    // An error raised in the callback would come out of get(), so this shows that a push without
    // handlers is no failure for Java.
    EXPECT_NO_THROW(push.get());
    java.joinCallbacks();
    std::lock_guard<std::mutex> lock(received.mutex);
    EXPECT_TRUE(received.codes.empty());
}

TEST(DeviceUtilClientThreads, HandlersGetTheCountryOnTheJavaThread) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    DeviceUtilClient client;
    Received first, second;
    auto a = client.onGetCountryCode.subscribe([&](DeviceUtilClient& s, const GetCountryCodeArgs& x) { first.add(s, x); });
    auto b = client.onGetCountryCode.subscribe([&](DeviceUtilClient& s, const GetCountryCodeArgs& x) { second.add(s, x); });

    java.fire(kListener, "ongetCountry", {std::string("VN")});
    // The result of fire() is not waited for here; waitFor is what holds the test until each
    // handler has been called.
    ASSERT_TRUE(first.waitFor(1));
    ASSERT_TRUE(second.waitFor(1));
    {
        // The lock ends with this block. The next push calls first.add on another thread, and its
        // get() would never return if this thread still held the mutex.
        std::lock_guard<std::mutex> lock(first.mutex);
        EXPECT_EQ(first.codes, std::vector<std::string>{"VN"});
        EXPECT_EQ(first.senders, std::vector<DeviceUtilClient*>{&client});
        EXPECT_NE(first.threads.front(), std::this_thread::get_id());
    }

    // A handler removed while Java pushes is not called again.
    b.unsubscribe();
    java.fire(kListener, "ongetCountry", {std::string("KR")}).get();
    java.joinCallbacks();
    std::lock_guard<std::mutex> l1(first.mutex), l2(second.mutex);
    EXPECT_EQ(first.codes, (std::vector<std::string>{"VN", "KR"}));
    // The second list keeps only the country from before its handler was removed, while the first
    // goes on to receive KR.
    EXPECT_EQ(second.codes, std::vector<std::string>{"VN"});

    // An interface method the client does not have fails on the Java side.
    EXPECT_THROW(java.fire(kListener, "onLocation", {}).get(), android::JavaException);
}

TEST(DeviceUtilClientThreads, AClientGoneBeforeJavaPushesIsNotCalled) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    Received received;
    {
        DeviceUtilClient client;
        // The token is declared after the client and so is destroyed before it; received is
        // declared outside the block because it must outlive both.
        auto token = client.onGetCountryCode.subscribe(
            [&](DeviceUtilClient& s, const GetCountryCodeArgs& a) { received.add(s, a); });
    }
    // The push fails on the Java side instead of reaching the destroyed client.
    EXPECT_THROW(java.fire(kListener, "ongetCountry", {std::string("VN")}).get(), android::JavaException);
    std::lock_guard<std::mutex> lock(received.mutex);
    EXPECT_TRUE(received.codes.empty());
    EXPECT_EQ(java.liveReferences(), 0u);
}

}  // namespace
