// The device facade with the host app's plugin, whose native messages come from the plugin's own
// thread, and with many senders at once: every message reaches the facade on the main thread and its
// work is done through MainThreadDispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/GameObject.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using android::host::HostConfig;
using android::host::HostRuntime;
using mygame::sdk::GameHelper;
using mygame::sdk::MainThreadDispatcher;
using mygame::sdk::PlayerPrefsBase;

TEST(GameHelperThreads, ThePluginsAnswersFromItsOwnThreadAreStoredOnTheMainThread) {
    testing_support::TestWorld world;
    auto host = HostRuntime::create(HostConfig{.countryCode = "VN", .languageCode = "vi"});
    auto installation = android::JavaRuntime::install(host);
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    GameHelper& facade = engine::GameObject::create("GameHelper").addComponent<GameHelper>();
    EXPECT_EQ(facade.languageCode, "vi");

    world.step();  // asks for the country code and the advertising id
    ASSERT_TRUE(host->waitIdle());
    world.step();  // the plugin's messages arrive; the dispatcher stores what they carry
    const std::string id = host->advertisingId();
    EXPECT_EQ(facade.countryCode, "vn");
    EXPECT_EQ(facade.AdsIdentify, id);
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("mem_countryCode", ""), "vn");
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("key_ads_identify", ""), id);
    EXPECT_EQ(world.log().containing("mysdk: GameHelper HandleGetAdsIdentify AdsIdentify=").size(), 1u);
    for (const auto& line : world.log().containing("mysdk:")) EXPECT_EQ(line.find(id), std::string::npos) << line;

    // The next launch has both and asks for neither.
    world.restart();
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    GameHelper& again = engine::GameObject::create("GameHelper").addComponent<GameHelper>();
    world.step();
    ASSERT_TRUE(host->waitIdle());
    EXPECT_EQ(again.countryCode, "vn");
    EXPECT_EQ(again.AdsIdentify, id);
    EXPECT_TRUE(world.log().contains("mysdk: GameHelper Start countryCode=vn"));
    installation.uninstall();
}

TEST(GameHelperThreads, MessagesFromManyThreadsWhileFramesRunAreAllHandled) {
    testing_support::TestWorld world;
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    GameHelper& facade = engine::GameObject::create("GameHelper").addComponent<GameHelper>();
    facade.countryCode = "vn";  // so the first frame does not ask a plugin that is not there
    facade.AdsIdentify = "ab12-cd34";
    world.step();

    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&world, t] {
            for (int i = 0; i < kEach; ++i)
                world.engine().sendMessage("GameHelper", "HandleGetCountryCode", "C" + std::to_string(t));
        });
    }
    for (int frame = 0; frame < 20; ++frame) world.step();
    for (auto& s : senders) s.join();
    world.stepFrames(2);

    EXPECT_EQ(world.log().containing("mysdk: GameHelper HandleGetCountryCode countryCode=c").size(),
              size_t{kThreads * kEach});
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("mem_countryCode", ""), facade.countryCode);
}

}  // namespace
