/*
 * Checks the catalogue of typed settings, each of which carries its key and its default. Two
 * tables gather the whole-number and the text settings so that loops can cover them, while
 * maxMoveWhen1, the one fraction here, is checked by hand. The tests look at distinct keys, at
 * defaults that are answered without being stored, and at values that outlive a restart. A setting
 * reaches the engine's store through the running TestWorld, so the world is made before the first
 * get or set.
 */
#include "sdk/core/PlayerPrefsUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/SettingsStore.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::PlayerPrefsUtil;

// Every property of the catalogue, so that a key or default typed wrong in one of them shows.
const mygame::sdk::IntSetting kInts[] = {
    PlayerPrefsUtil::countTypeLevelEnemy,
    PlayerPrefsUtil::countTurningLevel,
    PlayerPrefsUtil::currentModeGame,
    PlayerPrefsUtil::countTheme,
    PlayerPrefsUtil::firstTime,
    PlayerPrefsUtil::countShowTutorial,
    PlayerPrefsUtil::countLose,
    PlayerPrefsUtil::countPlayNormal,
    PlayerPrefsUtil::GraphicSetting,
    PlayerPrefsUtil::countShowSupply,
    PlayerPrefsUtil::showAdAfterLevel,
    PlayerPrefsUtil::Count4Hard3,
    PlayerPrefsUtil::Count4Hard4,
    PlayerPrefsUtil::IsSecondPlay,
    PlayerPrefsUtil::IsMoveFollowATouch,
    PlayerPrefsUtil::firstTimeShowAgeChange,
    PlayerPrefsUtil::firstTimeShowchooseLanguage,
    PlayerPrefsUtil::isTutVehicle,
    PlayerPrefsUtil::isSpecialTerrain,
    PlayerPrefsUtil::PlayJumpMode,
    PlayerPrefsUtil::LandmarkPoint,
    PlayerPrefsUtil::AccumulatePoint,
    PlayerPrefsUtil::IndexValuePlayJumpMode,
    PlayerPrefsUtil::IndexValueLandmarkPoint,
    PlayerPrefsUtil::IndexValueAccumulatePoint,
    PlayerPrefsUtil::StarValue,
    PlayerPrefsUtil::CountWarning,
    PlayerPrefsUtil::MusicSetting,
    PlayerPrefsUtil::VibrationSetting,
    PlayerPrefsUtil::CLBannerReloadTime,
};
const mygame::sdk::TextSetting kTexts[] = {
    PlayerPrefsUtil::Yesterday,
    PlayerPrefsUtil::chessInfo,
    PlayerPrefsUtil::mapdata,
    PlayerPrefsUtil::CF_CollapseBanner,
    PlayerPrefsUtil::cf_levelCarpet_Earth_easy,
    PlayerPrefsUtil::cf_levelCarpet_Earth_medium,
    PlayerPrefsUtil::cf_levelCarpet_Earth_difficult,
    PlayerPrefsUtil::cf_levelCarpet_Moon_easy,
    PlayerPrefsUtil::cf_levelCarpet_Moon_medium,
    PlayerPrefsUtil::cf_levelCarpet_Moon_difficult,
    PlayerPrefsUtil::cf_levelCarpet_Magic_easy,
    PlayerPrefsUtil::cf_levelCarpet_Magic_medium,
    PlayerPrefsUtil::cf_levelCarpet_Magic_difficult,
    PlayerPrefsUtil::cf_levelCarpet_Universe_easy,
    PlayerPrefsUtil::cf_levelCarpet_Universe_medium,
    PlayerPrefsUtil::cf_levelCarpet_Universe_difficult,
    PlayerPrefsUtil::cf_levelRoad_speedSteps,
};

// The 30 whole-number settings, the 17 texts and maxMoveWhen1 make 48. A set drops duplicates, so
// two settings sharing a key would bring the size below 48. A new setting has to be added to its
// table and to this count.
TEST(PlayerPrefsUtil, CatalogueHasFortyEightDistinctKeys) {
    std::set<std::string_view> keys;
    for (const auto& s : kInts) keys.insert(s.key);
    for (const auto& s : kTexts) keys.insert(s.key);
    keys.insert(PlayerPrefsUtil::maxMoveWhen1.key);
    EXPECT_EQ(keys.size(), 48u);
}

TEST(PlayerPrefsUtil, FreshInstallAnswersDefaultsWithoutStoringThem) {
    testing_support::TestWorld world;
    for (const auto& s : kInts) {
        // Reading must not write. hasKey is asked after get, so a default saved by the read would
        // show here.
        EXPECT_EQ(s.get(), s.defaultValue) << s.key;
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(s.key)) << s.key;
    }
    for (const auto& s : kTexts) {
        EXPECT_EQ(s.get(), s.defaultValue) << s.key;
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(s.key)) << s.key;
    }
    // The loops compare a setting with its own defaultValue and would accept a mistyped default;
    // these three literals pin actual values.
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1.get(), 0.8f);
    EXPECT_EQ(PlayerPrefsUtil::CLBannerReloadTime.get(), 60);
    EXPECT_EQ(PlayerPrefsUtil::CF_CollapseBanner.get(), "3,45");
}

TEST(PlayerPrefsUtil, WritesGoToTheirOwnKeyAndSurviveARestart) {
    testing_support::TestWorld world;
    PlayerPrefsUtil::cf_levelCarpet_Moon_easy.set("1f,2f");
    PlayerPrefsUtil::StarValue.set(7);
    PlayerPrefsUtil::maxMoveWhen1.set(1.25f);
    world.restart();
    EXPECT_EQ(PlayerPrefsUtil::cf_levelCarpet_Moon_easy.get(), "1f,2f");
    // The neighbouring setting was not written and still answers its default, so the write to the
    // easy one did not spill into another key.
    EXPECT_EQ(PlayerPrefsUtil::cf_levelCarpet_Moon_medium.get(), "0.9f,1.3f,2.2f,1.3f,1f,0.9f");
    EXPECT_EQ(PlayerPrefsUtil::StarValue.get(), 7);
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1.get(), 1.25f);
}

TEST(PlayerPrefsUtil, VibrationSwitchSharesTheDeviceFacadeKey) {
    testing_support::TestWorld world;
    // Written through the catalogue and read back by the raw key. The fallback is 1, so the 0 can
    // come only from the stored entry.
    PlayerPrefsUtil::VibrationSetting.set(0);
    EXPECT_EQ(mygame::sdk::PlayerPrefsBase::Instance().getInt("key_config_vibrate", 1), 0);
}

}  // namespace
