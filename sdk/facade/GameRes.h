#pragma once
// The player's progress counters in the settings store: levels per level kind (the common level is the
// one the ad rules, the backend log and the SDK popups read) and resource balances, whose changes are
// reported to the attribution front and the backend event log. All operations are static and run on
// the main thread.
//
// Stored keys (32-bit integers): "game_res_lv_cm" the common level (default 1); "game_res_lv_" + a
// kind's lower-case name or a free name, the level of that kind (default 1); "game_res_level" the normal
// level as an earlier version stored it; "game_res_" + a resource name, a balance (absent until set).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mygame::sdk {

enum class Level_type : int32_t { Common = 0, Normal = 1, Troll = 2 };
enum class RES_type : int32_t { GOLD = 0, CRYSTAL = 1, HEART = 2 };

// Receives (balance before, balance after) of an applied change.
using AddResCallback = std::function<void(int32_t before, int32_t after)>;

class GameRes {
public:
    // Read back for a balance that was never stored.
    static constexpr int32_t kAbsent = -100000234;

    // An object that carries nothing, made on first use.
    static GameRes& Instance();

    // A kind's stored name: its member name in lower case ("normal", "troll", "gold"); the decimal number
    // for a value that names no member.
    static std::string nameOf(Level_type type);
    static std::string nameOf(RES_type type);

    // The common level, read from the store once per process and kept in step with every write made here.
    static int32_t LevelCommon();
    static int32_t GetLevel(Level_type lvType);
    // The empty name stands for the common level; any other name is used unchanged.
    static int32_t GetLevel(std::string_view nameLevel);
    static void SetLevel(Level_type lvType, int32_t lv);
    static void SetLevel(std::string_view nameLevel, int32_t lv);
    // The common level goes up by 1, and the level of `lvType` as well when it is another kind.
    static void IncreaseLevel(Level_type lvType);
    // The common level goes up by 1, and "game_res_lv_" + `nameLevel` as well (also for the empty name).
    static void IncreaseLevel(std::string_view nameLevel);
    // Moves the normal level an earlier version stored ("game_res_level") over when it is the greater.
    static void transLevelOld2New();

    // The balance; when none is stored: `defaultva`, which is then stored unless it is 0.
    static int32_t getRes(RES_type type, int32_t defaultva);
    static int32_t getRes(std::string_view nameRes, int32_t defaultva);
    // Whether a change by `value` keeps the balance at 0 or above.
    static bool isAddRes(RES_type type, int32_t value);
    static bool isAddRes(std::string_view nameRes, int32_t value);

    // Changes a balance by `value` (negative to spend).
    // With `delayTime` above 0 the change is queued on MainThreadDispatcher, applied after that many
    // seconds of scaled game time, and the answer is true at once (false, with an error line, when the
    // scene has no MainThreadDispatcher: nothing is queued).
    // Otherwise it is applied now. A change that would take the balance below 0, or beyond the 32-bit
    // range, is refused before anything happens: the balance stays, no callback and no report, a log
    // line, and the answer false. An applied change is stored first; then, with `isLog`, it is reported
    // (attribution event ResGet or ResSpend, backend resource event "source" or "sink"); then
    // `cbAddRes` gets (before, after); the answer is true.
    static bool AddRes(RES_type type, int32_t value, std::string_view desUpdate, bool isLog, float delayTime,
                       AddResCallback cbAddRes);
    static bool AddRes(std::string_view nameRes, int32_t value, std::string_view desUpdate, bool isLog,
                       float delayTime, AddResCallback cbAddRes);

private:
    GameRes() = default;
};

}  // namespace mygame::sdk
