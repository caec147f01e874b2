/*
 * Checks that the settings singleton and the engine's own store work on the same entries, by
 * writing through one and reading through the other inside a fresh test world.
 */
#include "sdk/core/PlayerPrefsBase.h"

#include <gtest/gtest.h>

#include "platform/engine/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::PlayerPrefsBase;

TEST(PlayerPrefsBase, PassesEveryCallToTheEngineStore) {
    testing_support::TestWorld world;
    auto& prefs = PlayerPrefsBase::Instance();
    EXPECT_EQ(&prefs, &PlayerPrefsBase::Instance());

    EXPECT_EQ(prefs.getInt("never", 42), 42);
    EXPECT_FALSE(prefs.HasKey("never"));  // a read does not store its default

    prefs.setString("name", "stored");
    EXPECT_EQ(prefs.getString("name", "other default"), "stored");
    EXPECT_EQ(engine::PlayerPrefs::getString("name", ""), "stored");  // the same entries as the store

    // The reverse direction: written to the store, read through the singleton.
    engine::PlayerPrefs::setInt("level", 7);
    EXPECT_EQ(prefs.getInt("level", 0), 7);
    prefs.setFloat("ratio", 0.25f);
    EXPECT_FLOAT_EQ(prefs.getFloat("ratio", 1.0f), 0.25f);

    // getKey hands its argument back unchanged, even an empty one.
    EXPECT_EQ(prefs.getKey(""), "");
    EXPECT_EQ(prefs.getKey("cf_x"), "cf_x");
}

}  // namespace
