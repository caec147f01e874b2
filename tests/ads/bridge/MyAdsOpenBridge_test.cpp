// The house-ad bridge: registration, the path check, commands refused without a controller (the
// product's Java side has none) and sent with their Java types when there is one, and the listener's
// callbacks reaching the events while a bridge is registered.
#include "ads/bridge/MyAdsOpenBridge.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "ads/bridge/MyAdsOpenAndroid.h"
#include "platform/android/JavaException.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::plugin::Android::MyAdsOpenAndroid;
using mygame::sdk::MyAdsOpenBridge;
using Strings = std::vector<std::string>;

// Every event, as "name" or "name(err)".
struct Heard {
    // Filled by the handlers without a lock, so a test may read it only when no callback is
    // running.
    Strings events;
    // Declared after events, so the subscriptions are destroyed before the vector their handlers
    // write to. The handlers capture this, so a Heard must stay where it was built.
    mygame::sdk::MyAdsOpenEvent::Subscription loaded, open, close;
    mygame::sdk::MyAdsOpenErrorEvent::Subscription fail;
    Heard() {
        loaded = MyAdsOpenBridge::onLoaded().subscribe([this] { events.push_back("onLoaded"); });
        fail = MyAdsOpenBridge::onLoadFail().subscribe([this](const std::string& e) { events.push_back("onLoadFail(" + e + ")"); });
        open = MyAdsOpenBridge::onOpen().subscribe([this] { events.push_back("onOpen"); });
        close = MyAdsOpenBridge::onClose().subscribe([this] { events.push_back("onClose"); });
    }
};

// The engine owns the object and its component, so the reference holds only until the object is
// destroyed.
MyAdsOpenBridge& makeBridge(const char* name = "bridge") {
    return engine::GameObject::create(name).addComponent<MyAdsOpenBridge>();
}

TEST(MyAdsOpenBridge, WithoutTheControllerEveryCommandIsALoggedRefusal) {
    testing_support::TestWorld world;
    auto host = android::host::HostRuntime::create();
    auto installation = android::JavaRuntime::install(host);
    MyAdsOpenBridge& bridge = makeBridge();
    MyAdsOpenBridge& later = makeBridge("later");
    // The first bridge registers and its object takes the fixed name; the second leaves Instance
    // as it is and keeps the name it was given.
    EXPECT_EQ(MyAdsOpenBridge::Instance(), &bridge);
    EXPECT_EQ(bridge.gameObject().name(), "MyAdsOpenBridge");
    EXPECT_EQ(later.gameObject().name(), "later");
    EXPECT_TRUE(world.log().contains("MyAdsOpenAndroid: the house-ad controller could not be created ("));
    Heard heard;

    bridge.load("abcd", true);  // too short: nothing is sent
    bridge.load("", false);
    // Five characters pass the path check where four do not, so this call gets as far as the
    // missing controller.
    bridge.load("abcde", true);
    EXPECT_FALSE(bridge.show("abcde", 1, 1));
    bridge.loadAndShow("https://cdn.example.com/house.jpg", false, 0, 1);
    // Five calls give four events: two refused paths, then load and loadAndShow without a
    // controller. The show in between reports through its false answer and the log alone.
    EXPECT_EQ(heard.events, (Strings{"onLoadFail(Path not correct)", "onLoadFail(Path not correct)",
                                     "onLoadFail(the house-ad controller is not available)",
                                     "onLoadFail(the house-ad controller is not available)"}));
    EXPECT_TRUE(world.log().contains("MyAdsOpenBridge show failed: the house-ad controller is not available"));

    heard.events.clear();
    // The path is long enough, so it is the duplicate check that stops this call, and it raises no
    // event.
    later.load("abcde", true);
    EXPECT_FALSE(later.show("abcde", 1, 1));
    EXPECT_TRUE(heard.events.empty());
    EXPECT_TRUE(world.log().contains("MyAdsOpenBridge load refused: this bridge is a duplicate"));
    EXPECT_EQ(host->liveReferenceCount(), 0u);
}

TEST(MyAdsOpenBridge, WithAControllerCommandsGoOutAndCallbacksReachTheEventsWhileRegistered) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.answer(MyAdsOpenAndroid::MyAdsOpenName, "show", true);
    MyAdsOpenBridge& bridge = makeBridge();
    Heard heard;

    bridge.load("abcde", true);
    EXPECT_TRUE(bridge.show("path1", 2, 1));
    bridge.loadAndShow("path2", false, 0, 1);
    Strings sent;
    // The constructor counts as a call on the class, which is why three commands give four
    // entries.
    for (const auto& call : java.calls())
        if (call.className == MyAdsOpenAndroid::MyAdsOpenName) sent.push_back(call.describe());
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NE(sent[0].find("new mygame.plugin.myopenads.MyAdsOpen.<init>("), std::string::npos) << sent[0];
    EXPECT_EQ(sent[1], "call mygame.plugin.myopenads.MyAdsOpen.load(\"abcde\", true)");
    EXPECT_EQ(sent[2], "call mygame.plugin.myopenads.MyAdsOpen.show(\"path1\", 2, 1) -> true");
    EXPECT_EQ(sent[3], "call mygame.plugin.myopenads.MyAdsOpen.loadAndShow(\"path2\", false, 0, 1)");
    EXPECT_TRUE(heard.events.empty());

    // The Java exception must not leave load: it comes back as a single onLoadFail whose text
    // contains the Java message.
    java.fail(MyAdsOpenAndroid::MyAdsOpenName, "load", android::JavaException("java.lang.IllegalStateException", "busy"));
    bridge.load("abcde", true);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_NE(heard.events[0].find("busy"), std::string::npos) << heard.events[0];
    heard.events.clear();

    const char* listener = MyAdsOpenAndroid::IFMyAdsOpenName;
    // get() waits for the callback to end and rethrows what it threw. That fixes the order of the
    // events and lets the plain vector be read afterwards.
    java.fire(listener, "onLoaded", {}).get();
    java.fire(listener, "onLoadFail", {android::JavaValue(std::string("no fill"))}).get();
    // A null Java string arrives as an empty error text, so the handler still gets a valid string.
    java.fire(listener, "onLoadFail", {android::JavaValue(android::JavaNull{})}).get();
    java.fire(listener, "onStart", {}).get();
    java.fire(listener, "onClose", {}).get();
    java.fire(listener, "onLoadFail", {android::JavaValue(int32_t{3})}).get();  // ignored
    // An unknown method throws back to the caller, while a known one with wrong arguments is only
    // logged.
    EXPECT_THROW(java.fire(listener, "onReward", {}).get(), android::JavaException);
    EXPECT_EQ(heard.events, (Strings{"onLoaded", "onLoadFail(no fill)", "onLoadFail()", "onOpen", "onClose"}));
    EXPECT_TRUE(world.log().contains("MyAdsOpenAndroid onLoadFail ignored: unexpected arguments"));

    // The bridge's own callbacks raise on the calling thread too.
    heard.events.clear();
    bridge.CBOpen();
    bridge.iOSCBOpen("x");
    // The two calls give one onOpen between them.
    EXPECT_EQ(heard.events, Strings{"onOpen"});

    heard.events.clear();
    engine::destroy(bridge.gameObject());
    // Destruction is completed by the step, so Instance is read only after it.
    world.step();
    EXPECT_EQ(MyAdsOpenBridge::Instance(), nullptr);
    // The proxy can still be called after its bridge is gone. The call returns normally, and
    // although heard is still subscribed, nothing reaches it.
    java.fire(listener, "onLoaded", {}).get();
    EXPECT_TRUE(heard.events.empty());
}

}  // namespace
