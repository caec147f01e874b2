/*
 * Binds each setting's name to a store key and a default at compile time, so callers share one
 * spelling and one default per setting. The catalogue objects hold no current value: get and set
 * go through the settings facade each time. A key identifies data already stored, so renaming one
 * makes reads fall back to the default, while changing a default affects only readers with no
 * stored value.
 */
#pragma once
// The SDK's catalogue of typed settings: each property is bound to one fixed key of the settings store.
// Reading answers the stored value or the property's default (the default is never stored); writing
// stores the value under the same key.
#include <cstdint>
#include <string>
#include <string_view>

namespace mygame::sdk {

// set is const because it changes the store and not this record, which is what lets the constexpr
// objects below be written through.
struct IntSetting {
    std::string_view key;
    int32_t defaultValue;
    int32_t get() const;
    void set(int32_t value) const;
};

struct TextSetting {
    // Both views only point at their text, so it must outlive the setting. The string literals
    // used below last for the whole program.
    std::string_view key;
    std::string_view defaultValue;
    std::string get() const;
    void set(std::string_view value) const;
};

struct FloatSetting {
    std::string_view key;
    float defaultValue;
    float get() const;
    void set(float value) const;
};

// Property names and keys often differ, as with LandmarkPoint and "land_mark_point_value", so
// search for the key when tracing a stored value.
class PlayerPrefsUtil {
public:
    static constexpr IntSetting countTypeLevelEnemy{"mcr_ctlve", 0};
    static constexpr IntSetting countTurningLevel{"count_turning_level", 0};
    static constexpr IntSetting currentModeGame{"current_game_mode", 0};
    static constexpr IntSetting countTheme{"count_theme", 0};
    static constexpr IntSetting firstTime{"first_time", 0};
    static constexpr IntSetting countShowTutorial{"count_show_tutorial", 0};
    static constexpr IntSetting countLose{"count_lose", 0};
    static constexpr IntSetting countPlayNormal{"countPlayNormal", 0};
    static constexpr IntSetting GraphicSetting{"GraphicSetting", 0};
    static constexpr IntSetting countShowSupply{"count_show_supply", 0};
    static constexpr IntSetting showAdAfterLevel{"bt_show_after_level", 0};
    static constexpr IntSetting Count4Hard3{"Count4Hard3", 0};
    static constexpr IntSetting Count4Hard4{"Count4Hard4", 0};
    static constexpr IntSetting IsSecondPlay{"is_second_play", 0};
    static constexpr IntSetting IsMoveFollowATouch{"IsMoveFollowATouch", 0};
    static constexpr IntSetting firstTimeShowAgeChange{"firstTimeShowAgeChange", 0};
    static constexpr IntSetting firstTimeShowchooseLanguage{"firstTimeShowchooseLanguage", 0};
    static constexpr IntSetting isTutVehicle{"isTutVehicle", 0};
    static constexpr IntSetting isSpecialTerrain{"isSpecialTerrain", 0};
    static constexpr IntSetting PlayJumpMode{"play_jump_mode_value", 0};
    static constexpr IntSetting LandmarkPoint{"land_mark_point_value", 0};
    static constexpr IntSetting AccumulatePoint{"accumulate_point_value", 0};
    // Each Index setting has its own key beside the matching value setting above; writing one does
    // not update the other.
    static constexpr IntSetting IndexValuePlayJumpMode{"index_play_jump_mode_value", 0};
    static constexpr IntSetting IndexValueLandmarkPoint{"index_land_mark_point_value", 0};
    static constexpr IntSetting IndexValueAccumulatePoint{"index_accumulate_point_value", 0};
    static constexpr IntSetting StarValue{"star_value", 0};
    static constexpr IntSetting CountWarning{"count_warning", 0};
    // Music and vibration start at 1 where most integer settings start at 0, so a reader sees 1
    // until something is stored.
    static constexpr IntSetting MusicSetting{"key_config_music", 1};
    static constexpr IntSetting VibrationSetting{"key_config_vibrate", 1};
    static constexpr IntSetting CLBannerReloadTime{"banner_collapse_time", 60};

    // With an empty default, a setting that was never written and one stored as empty text read
    // the same; HasKey on the facade can tell them apart.
    static constexpr TextSetting Yesterday{"bt_yesterday", ""};
    static constexpr TextSetting chessInfo{"chess_info", ""};
    static constexpr TextSetting mapdata{"mcr_mapdata", ""};
    static constexpr TextSetting CF_CollapseBanner{"cf_cl_banner", "3,45"};
    // The carpet lists are raw text with an "f" after each number, and get returns them unparsed,
    // so a reader must cope with the suffix. Their lengths differ too: the Earth defaults hold 14,
    // 9 and 5 numbers for easy, medium and difficult.
    static constexpr TextSetting cf_levelCarpet_Earth_easy{"cf_levelCarpet_Earth_easy", "2f,1.9f,1.8f,1.7f,1.6f,1.5f,1.4f,1.3f,1.27f,1.26f,1.25f,1.23f,1.21f,1.2f"};
    static constexpr TextSetting cf_levelCarpet_Earth_medium{"cf_levelCarpet_Earth_medium", "1.50f,1.40f,1.30f,1.27f,1.26f,1.25f,1.23f,1.21f,1.20f"};
    static constexpr TextSetting cf_levelCarpet_Earth_difficult{"cf_levelCarpet_Earth_difficult", "1.26f,1.25f,1.23f,1.21f,1.20f"};
    // The numbers need not fall steadily: this default goes down from 1.50 to 1 and then ends at
    // 2, so the order of the list matters and must not be sorted.
    static constexpr TextSetting cf_levelCarpet_Moon_easy{"cf_levelCarpet_Moon_easy", "1.50f,1.40f,1.40f,1.40f,1.40f,1.3f,1.3f,1.3f,1f,2f"};
    static constexpr TextSetting cf_levelCarpet_Moon_medium{"cf_levelCarpet_Moon_medium", "0.9f,1.3f,2.2f,1.3f,1f,0.9f"};
    static constexpr TextSetting cf_levelCarpet_Moon_difficult{"cf_levelCarpet_Moon_difficult", "0.9f,1.3f,2.2f,1.3f,1f,0.9f"};
    // The six Magic and Universe lists share one default text but have separate keys, so storing a
    // new list for one leaves the other five as they were.
    static constexpr TextSetting cf_levelCarpet_Magic_easy{"cf_levelCarpet_Magic_easy", "1.6f,1.8f,1.7f,1.6f"};
    static constexpr TextSetting cf_levelCarpet_Magic_medium{"cf_levelCarpet_Magic_medium", "1.6f,1.8f,1.7f,1.6f"};
    static constexpr TextSetting cf_levelCarpet_Magic_difficult{"cf_levelCarpet_Magic_difficult", "1.6f,1.8f,1.7f,1.6f"};
    static constexpr TextSetting cf_levelCarpet_Universe_easy{"cf_levelCarpet_Universe_easy", "1.6f,1.8f,1.7f,1.6f"};
    static constexpr TextSetting cf_levelCarpet_Universe_medium{"cf_levelCarpet_Universe_medium", "1.6f,1.8f,1.7f,1.6f"};
    static constexpr TextSetting cf_levelCarpet_Universe_difficult{"cf_levelCarpet_Universe_difficult", "1.6f,1.8f,1.7f,1.6f"};
    // Unlike the carpet lists, these numbers carry no "f" suffix.
    static constexpr TextSetting cf_levelRoad_speedSteps{"cf_level_road_speed_steps", "1,6"};

    static constexpr FloatSetting maxMoveWhen1{"maxMoveWhen1", 0.8f};
};

}  // namespace mygame::sdk
