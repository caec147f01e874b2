#pragma once
// A test world for the purchase front: a catalogue file, the host's simulated store (optional), the
// main-thread queue, the front and its subscription book, and network time answered by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/android/host/StoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/services/HandleSub.h"
#include "sdk/services/InappHelper.h"
#include "tests/support/TestWorld.h"

namespace inapp_testing {

using mygame::sdk::HandleSub;
using mygame::sdk::InappHelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::PurchaseCallback;

inline constexpr int64_t kDayMillis = 86'400'000;

struct InappWorld {
    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;
    android::JavaRuntime::Installation installation;
    InappHelper* front = nullptr;
    HandleSub* book = nullptr;
    // What the network time answers: (ok, Unix ms); asked counts the requests.
    bool timeOk = false;
    int64_t timeMillis = -1;
    int asked = 0;

    explicit InappWorld(int64_t startMillis = testing_support::TestWorld::kDefaultStartMillis) : world(startMillis) {
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        InappHelper::onlineTimeSource = [this](int, Myapi::ApiManager::TimeResult cb) {
            ++asked;
            cb(timeOk, timeOk ? timeMillis : -1);
        };
    }
    ~InappWorld() {
        if (host) {
            EXPECT_TRUE(host->waitIdle());
        }
        InappHelper::onlineTimeSource = [](int timeout, Myapi::ApiManager::TimeResult cb) {
            Myapi::ApiManager::getTimeOnline(timeout, std::move(cb));
        };
    }

    void writeCatalogue(const std::string& text) {
        std::filesystem::create_directories(world.dataDir() / "files");
        std::ofstream(world.dataDir() / "files" / "cf_ina_ga.txt", std::ios::binary) << text;
    }
    void withStore(std::shared_ptr<android::host::StoreTable> table) {
        android::host::HostConfig config;
        config.store = std::move(table);
        host = android::host::HostRuntime::create(std::move(config));
        installation = android::JavaRuntime::install(host);
    }
    // The front and its book on one object, then a frame for their start and the store's first answers.
    void start() {
        auto& object = engine::GameObject::create("InappHelper");
        book = &object.addComponent<HandleSub>();
        front = &object.addComponent<InappHelper>();
        front->_handleSub = book;
        settle();
    }
    // Lets the store's thread answer and the main thread take the answers.
    void settle() {
        world.step();
        if (host) {
            EXPECT_TRUE(host->waitIdle());
        }
        world.step();
    }
    PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }
};

// Records the (package id, day) pairs an event raises while it lives.
struct Rewards {
    explicit Rewards(engine::Event<std::string, int32_t>& event)
        : subscription(event.subscribe([this](const std::string& id, int32_t day) {
              seen.push_back(id + ":" + std::to_string(day));
          })) {}
    std::vector<std::string> seen;
    engine::Event<std::string, int32_t>::Subscription subscription;
};

}  // namespace inapp_testing
