// The game's remote settings copied into the settings store: only text that is a 32-bit integer (and,
// for the interstitial interval, 1 or more) replaces the stored value; anything else is skipped with a
// log line and what was stored stays.
#include "game/FIRParserOtherConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

constexpr int kKept = -77;

TEST(FIRParserOtherConfig, OnlyWholeIntegersInRangeAreStored) {
    struct Case {
        const char* remote;
        const char* text;  // nullptr: not in the remote values
        int stored;        // kKept: the earlier value stays
        bool logs;
    };
    const Case cases[] = {
        {"cf_time_adsfull_ingame", "45", 45, false},
        {"cf_time_adsfull_ingame", "1", 1, false},
        {"cf_time_adsfull_ingame", "0", kKept, true},
        {"cf_time_adsfull_ingame", "-5", kKept, true},
        {"cf_time_adsfull_ingame", "abc", kKept, true},
        {"cf_time_adsfull_ingame", "12s", kKept, true},
        {"cf_time_adsfull_ingame", "4294967336", kKept, true},
        {"cf_time_adsfull_ingame", "", kKept, false},
        {"cf_time_adsfull_ingame", nullptr, kKept, false},
        {"cf_level_playmusic", "3", 3, false},
        {"cf_level_playmusic", "-2", -2, false},
        {"cf_level_playmusic", "1.5", kKept, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " '" + (c.text ? c.text : "(absent)") + "'");
        testing_support::TestWorld world;
        testing_support::VendorWorld vendors;
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        vendor::remoteconfig::Values values;
        if (c.text) values[c.remote] = c.text;
        vendors.makeReady(values);
        engine::GameObject::create("FIRhelper").addComponent<mygame::sdk::FIRhelper>();
        world.stepFrames(10);
        ASSERT_EQ(mygame::sdk::FIRhelper::isFetchConfig(), 1);
        const std::string stored = std::string(c.remote) == "cf_level_playmusic" ? "key_config_bgmusic_level" : c.remote;
        engine::PlayerPrefs::setInt(stored, kKept);
        world.log().clear();

        FIRParserOtherConfig::parserInGameConfig();
        EXPECT_EQ(engine::PlayerPrefs::getInt(stored, 0), c.stored);
        EXPECT_EQ(world.log().contains(std::string("FIRParserOtherConfig: ") + c.remote), c.logs);
    }
}

}  // namespace
