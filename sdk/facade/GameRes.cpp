/*
 * Keeps level counters and resource balances as integers in PlayerPrefsBase, under keys built from
 * a fixed prefix and a name. The enum overloads turn their value into a name and end at the same
 * keys as the string overloads, while the common level goes through a cache that is written
 * together with the store. A balance change runs through applyChange, at once or from a routine
 * queued on MainThreadDispatcher, in the order check, store, report, callback.
 */
#include "sdk/facade/GameRes.h"

#include <cctype>
#include <limits>
#include <map>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/LogEventApi.h"

namespace mygame::sdk {

namespace {

constexpr const char* kLevelCommonKey = "game_res_lv_cm";
constexpr const char* kLevelPrefix = "game_res_lv_";
constexpr const char* kOldLevelKey = "game_res_level";
constexpr const char* kResPrefix = "game_res_";

// The cached common level; -1 until it is first read. The process ends with the engine: the cache is
// one of its subsystems.
struct CommonLevelCache {
    int32_t lv = -1;
};

int32_t& lvCommon() { return engine::Engine::get().subsystem<CommonLevelCache>().lv; }

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// A free level name must not be "cm": the result would be kLevelCommonKey, and a write through it
// would bypass the cached common level.
std::string levelKey(std::string_view name) { return kLevelPrefix + std::string(name); }
// Shares its prefix with the level keys, so a resource must not be called "level" or have a name
// that begins with "lv_".
std::string resKey(std::string_view name) { return kResPrefix + std::string(name); }

// lv + 1, or lv itself (with a log line) when that would leave the 32-bit range.
int32_t nextLevel(int32_t lv, std::string_view key) {
    // Tested before the addition because signed overflow is undefined: 2147483647 stays as it is,
    // 2147483646 still goes up.
    if (lv == std::numeric_limits<int32_t>::max()) {
        SdkUtil::logW("GameRes " + std::string(key) + " is at its highest value and stays " + std::to_string(lv));
        return lv;
    }
    return lv + 1;
}

// Cache and store are written together; a write to the store alone would leave LevelCommon
// answering the old level until the process ends.
void setCommon(int32_t lv) {
    lvCommon() = lv;
    prefs().setInt(kLevelCommonKey, lv);
}

void increaseCommon() { setCommon(nextLevel(GameRes::LevelCommon(), kLevelCommonKey)); }

// A missing key counts as level 1, so the first increase stores 2.
void increaseStored(const std::string& key) { prefs().setInt(key, nextLevel(prefs().getInt(key, 1), key)); }

bool applyChange(const std::string& name, int32_t value, std::string_view desUpdate, bool isLog,
                 const AddResCallback& cbAddRes) {
    // The default 0 makes an absent balance count as 0 without storing anything, so a refused
    // change leaves the key absent.
    const int32_t before = GameRes::getRes(name, 0);
    // The sum is taken in 64 bits so that it can be compared with both limits: 2147483647 + 1
    // gives 2147483648 here and is refused below instead of wrapping.
    const int64_t after = int64_t{before} + value;
    if (after < 0) {
        SdkUtil::logd("GameRes AddRes " + name + " refused: " + std::to_string(before) + " + (" +
                      std::to_string(value) + ") is below 0");
        return false;
    }
    if (after > std::numeric_limits<int32_t>::max()) {
        SdkUtil::logd("GameRes AddRes " + name + " refused: " + std::to_string(before) + " + " +
                      std::to_string(value) + " is beyond the highest balance");
        return false;
    }
    const auto balance = static_cast<int32_t>(after);
    prefs().setInt(resKey(name), balance);
    if (isLog) {
        // A change of 0 passes both checks and is reported as a spend.
        const bool isGet = value >= 1;
        std::map<std::string, std::string> values;
        values.emplace(name, std::to_string(value));
        values.emplace("des", std::string(desUpdate));
        AdjustHelper::LogEvent(isGet ? AdjustEventName::ResGet : AdjustEventName::ResSpend, values);
        LogEventApi::Instance().logResource(GameRes::LevelCommon(), isGet ? "source" : "sink", name, 1, name, value,
                                            before, balance, desUpdate);
    }
    // Runs after the store, so a getRes inside the callback already reads the new balance. An
    // empty function is allowed.
    if (cbAddRes) cbAddRes(before, balance);
    return true;
}

// Takes its strings by value: the routine outlives the AddRes call that queued it, and views into
// the caller's text could dangle by then.
engine::Routine delayedChange(std::string name, int32_t value, std::string desUpdate, bool isLog, double delayTime,
                              AddResCallback cbAddRes) {
    co_await engine::waitSeconds(delayTime);
    // The limits are checked against the balance at this moment, not the one at queueing time. The
    // answer is dropped, so a refusal here shows up as a log line alone.
    applyChange(name, value, desUpdate, isLog, cbAddRes);
}

template <typename E>
std::string lowerName(E value, std::initializer_list<const char*> names) {
    // The names must stand in the order of the enum values: Troll is 2 and gives the third name,
    // "troll", while a value of 7 gives "7".
    const auto index = static_cast<int32_t>(value);
    if (index >= 0 && static_cast<size_t>(index) < names.size()) return *(names.begin() + index);
    return std::to_string(index);
}

}  // namespace

GameRes& GameRes::Instance() {
    static GameRes instance;
    return instance;
}

std::string GameRes::nameOf(Level_type type) { return lowerName(type, {"common", "normal", "troll"}); }
std::string GameRes::nameOf(RES_type type) { return lowerName(type, {"gold", "crystal", "heart"}); }

int32_t GameRes::LevelCommon() {
    int32_t& cached = lvCommon();
    // Any negative cache value means not yet read, so a negative stored level is simply read again
    // on each call.
    if (cached < 0) cached = prefs().getInt(kLevelCommonKey, 1);
    return cached;
}

int32_t GameRes::GetLevel(Level_type lvType) {
    if (lvType == Level_type::Common) return LevelCommon();
    return prefs().getInt(levelKey(nameOf(lvType)), 1);
}

int32_t GameRes::GetLevel(std::string_view nameLevel) {
    if (nameLevel.empty()) return LevelCommon();
    return prefs().getInt(levelKey(nameLevel), 1);
}

void GameRes::SetLevel(Level_type lvType, int32_t lv) {
    if (lvType == Level_type::Common) {
        setCommon(lv);
        return;
    }
    prefs().setInt(levelKey(nameOf(lvType)), lv);
}

void GameRes::SetLevel(std::string_view nameLevel, int32_t lv) {
    if (nameLevel.empty()) {
        setCommon(lv);
        return;
    }
    prefs().setInt(levelKey(nameLevel), lv);
}

void GameRes::IncreaseLevel(Level_type lvType) {
    increaseCommon();
    // Common is left out here because increaseCommon has already raised it; otherwise a stray
    // "game_res_lv_common" key would be written too.
    if (lvType != Level_type::Common) increaseStored(levelKey(nameOf(lvType)));
}

void GameRes::IncreaseLevel(std::string_view nameLevel) {
    increaseCommon();
    increaseStored(levelKey(nameLevel));
}

void GameRes::transLevelOld2New() {
    const int32_t old = prefs().getInt(kOldLevelKey, 1);
    // The old key is kept, and the comparison makes repeated calls harmless: old 12 over normal 5
    // stores 12, and the next call finds 12 > 12 false.
    if (old > GetLevel(Level_type::Normal)) SetLevel(Level_type::Normal, old);
}

int32_t GameRes::getRes(RES_type type, int32_t defaultva) { return getRes(nameOf(type), defaultva); }

int32_t GameRes::getRes(std::string_view nameRes, int32_t defaultva) {
    const std::string key = resKey(nameRes);
    // The marker tells a balance that was never stored from one that is stored as 0.
    const int32_t stored = prefs().getInt(key, kAbsent);
    if (stored != kAbsent) return stored;
    // A default of 0 is not stored, so a later call with another default can still set the
    // starting balance.
    if (defaultva != 0) prefs().setInt(key, defaultva);
    return defaultva;
}

bool GameRes::isAddRes(RES_type type, int32_t value) { return isAddRes(nameOf(type), value); }

bool GameRes::isAddRes(std::string_view nameRes, int32_t value) {
    // Widened before negating, since the negative of the lowest 32-bit value does not fit in 32
    // bits. A balance of 5 allows -5 but not -6. The upper limit is not tested here, so AddRes can
    // still refuse a large gain.
    return int64_t{getRes(nameRes, 0)} >= -int64_t{value};
}

bool GameRes::AddRes(RES_type type, int32_t value, std::string_view desUpdate, bool isLog, float delayTime,
                     AddResCallback cbAddRes) {
    return AddRes(nameOf(type), value, desUpdate, isLog, delayTime, std::move(cbAddRes));
}

bool GameRes::AddRes(std::string_view nameRes, int32_t value, std::string_view desUpdate, bool isLog,
                     float delayTime, AddResCallback cbAddRes) {
    if (delayTime > 0) {
        // Checked before anything is queued, so false here means that no change is pending.
        if (!MainThreadDispatcher::Exists()) {
            SdkUtil::logE("GameRes AddRes " + std::string(nameRes) + " " + std::to_string(value) +
                          " refused: no MainThreadDispatcher in the scene to delay it");
            return false;
        }
        MainThreadDispatcher::Instance().Enqueue(delayedChange(std::string(nameRes), value, std::string(desUpdate),
                                                               isLog, delayTime, std::move(cbAddRes)));
        // True means queued, not applied: the change can still be refused when the delay is over.
        return true;
    }
    return applyChange(std::string(nameRes), value, desUpdate, isLog, cbAddRes);
}

}  // namespace mygame::sdk
