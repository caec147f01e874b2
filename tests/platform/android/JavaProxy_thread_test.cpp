// Proxies called by the Java side on its own threads, and the host's DeviceUtil pushing to its
// listener from its own thread. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/android/Java.h"
#include "platform/android/host/HostRuntime.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using android::JavaArgs;
using android::JavaException;
using android::JavaObject;
using android::JavaValue;
using namespace std::chrono_literals;

// A listener that answers "size" with the length of its text argument and fails "explode".
class Listener final : public android::JavaProxy {
public:
    Listener() : JavaProxy("test.IFListener") {}
    ~Listener() override { disconnect(); }

    JavaValue invoke(const std::string& method, const JavaArgs& args) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }
        if (method == "explode") throw std::runtime_error("listener broke");
        if (method == "size") return static_cast<int32_t>(std::get<std::string>(args.at(0)).size());
        return {};
    }

    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

// What a Java call raised (null when it answered). The exception's last reference may be dropped on the
// Java thread through a count ThreadSanitizer cannot see, so tests read it with javaError() only once
// they have joined the Java threads.
std::exception_ptr raised(std::future<JavaValue>& call) {
    try {
        call.get();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

std::optional<JavaException> javaError(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const JavaException& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

TEST(JavaProxyThreads, JavaCallsTheProxyOnItsOwnThread) {
    testing_support::ScriptedJava java;
    Listener listener;
    JavaObject("test.Service", listener);  // hands the proxy to Java

    auto answer = java.fire("test.IFListener", "size", {std::string("four")});
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(answer.get(), JavaValue(int32_t{4}));

    // What invoke() throws reaches the Java caller as a Java exception.
    auto failed = java.fire("test.IFListener", "explode", {});
    const std::exception_ptr thrown = raised(failed);
    java.joinCallbacks();
    if (const auto error = javaError(thrown)) {
        EXPECT_EQ(error->javaClass(), "java.lang.RuntimeException");
        EXPECT_NE(error->message().find("listener broke"), std::string::npos) << error->what();
    } else {
        ADD_FAILURE() << "no Java exception on the Java side";
    }
    std::lock_guard<std::mutex> lock(listener.mutex);
    ASSERT_EQ(listener.threads.size(), 2u);
    for (auto id : listener.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST(JavaProxyThreads, AJavaCallAfterTheProxyIsGoneFailsOnTheJavaSide) {
    testing_support::ScriptedJava java;
    android::JavaInstancePtr kept;
    {
        Listener listener;
        JavaObject("test.Service", listener);
        kept = java.proxies("test.IFListener").back();  // Java keeps the listener longer
    }
    auto late = java.fire(kept, "size", {std::string("x")});
    const std::exception_ptr thrown = raised(late);
    java.joinCallbacks();
    if (const auto error = javaError(thrown)) {
        EXPECT_EQ(error->javaClass(), "java.lang.IllegalStateException") << error->what();
    } else {
        ADD_FAILURE() << "a gone proxy was called";
    }
}

TEST(JavaProxyThreads, DestroyingAProxyWaitsForTheCallUnderWay) {
    testing_support::ScriptedJava java;
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false, destroyed = false, destroyedBeforeCallEnded = false;
    std::latch destroyerEntered(1);

    // "run" is held until released; "ping" answers at once and shows whether the proxy is still connected.
    struct Held final : android::JavaProxy {
        std::function<void()> body;
        std::latch* destroying = nullptr;
        Held() : JavaProxy("test.IFHeld") {}
        ~Held() override {
            destroying->count_down();
            disconnect();
        }
        JavaValue invoke(const std::string& method, const JavaArgs&) override {
            if (method == "run") body();
            return {};
        }
    };
    auto held = std::make_unique<Held>();
    held->destroying = &destroyerEntered;
    held->body = [&] {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        destroyedBeforeCallEnded = destroyed;
    };
    JavaObject("test.Service", *held);
    const android::JavaInstancePtr javaSide = java.proxies("test.IFHeld").back();
    auto call = java.fire(javaSide, "run", {});
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return entered; }));
    }
    std::thread destroyer([&] {
        held.reset();
        std::lock_guard<std::mutex> lock(m);
        destroyed = true;
        cv.notify_all();
    });
    destroyerEntered.wait();
    // The destruction has begun; once a ping from Java is refused, the proxy is cut off and its
    // destruction is waiting in disconnect(). The held call is still under way, so it must not finish.
    std::exception_ptr refusal;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; !refusal && std::chrono::steady_clock::now() < deadline;) {
        auto ping = java.fire(javaSide, "ping", {});
        refusal = raised(ping);
        if (!refusal) std::this_thread::yield();
    }
    EXPECT_TRUE(refusal) << "the destruction never cut the proxy off";
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_FALSE(destroyed) << "the proxy went during a call";
        release = true;
        cv.notify_all();
    }
    destroyer.join();
    EXPECT_NO_THROW(call.get());
    EXPECT_FALSE(destroyedBeforeCallEnded);
    java.joinCallbacks();
    if (refusal) {
        const auto error = javaError(refusal);
        ASSERT_TRUE(error) << "the ping was refused with something else than a Java exception";
        EXPECT_EQ(error->javaClass(), "java.lang.IllegalStateException") << error->what();
    }
}

TEST(HostDeviceUtilThreads, TheDeviceUtilPushesTheCountryFromItsOwnThread) {
    testing_support::TestWorld world;
    auto host = android::host::HostRuntime::create(android::host::HostConfig{.countryCode = "BR"});
    auto installed = android::JavaRuntime::install(host);

    struct CountryListener final : android::JavaProxy {
        CountryListener() : JavaProxy("mygame.plugin.util.IFGetCountry") {}
        ~CountryListener() override { disconnect(); }
        JavaValue invoke(const std::string& method, const JavaArgs& args) override {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(method + "(" + std::get<std::string>(args.at(0)) + ")");
            thread = std::this_thread::get_id();
            cv.notify_all();
            return {};
        }
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<std::string> received;
        std::thread::id thread;
    } listener;

    {
        JavaObject device("mygame.plugin.util.DeviceUtil", android::currentActivity(), listener);
        EXPECT_EQ(device.call<std::string>("getCountryCode", false), "BR");
        std::unique_lock<std::mutex> lock(listener.mutex);
        ASSERT_TRUE(listener.cv.wait_for(lock, 10s, [&] { return listener.received.size() == 2; }));
        EXPECT_EQ(listener.received, (std::vector<std::string>{"ongetCountry(BR)", "ongetCountry(BR)"}));
        EXPECT_NE(listener.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(host->liveReferenceCount(), 0u);
}

}  // namespace
