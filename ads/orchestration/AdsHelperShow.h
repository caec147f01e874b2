#pragma once
// The ad manager's request records, shared by its interstitial, second-line and rewarded rules.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "sdk/core/AdCallBack.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

struct AdsHelper::ShowSequence {
    enum class Kind { Full, Gift, Full2 };
    Kind kind = Kind::Full;
    std::string placement;
    AdCallBack cb;  // the caller's callback; every state of the sequence goes here
    // Ads of the sequence still on screen; the caller sees a close only when this drops to 0.
    int32_t open = 0;
    // The first and the second ad ended (closed, failed, or reported missed by its watchdog).
    bool firstEnded = false;
    bool secondEnded = false;
    // The first and the second ad reported their end (a close or a show failure); a repeated end of the
    // same ad changes nothing.
    bool firstDone = false;
    bool secondDone = false;
    // The request's flags, read again by its callbacks.
    int32_t level = 0;
    int32_t typeShowOnPlaying = 0;
    bool isShowLoad = false;
    bool isHideBtClose = false;
    bool ischecknumover = false;
    bool isAllowShow2 = false;
    bool replacement = false;  // shown by the replacement rule: the interval keeps running
    bool isautoClosentfullwhenClick = true;
};

struct AdsHelper::LoadWalk {
    std::string placement;
    bool isSplash = false;
    int32_t level = 0;
    AdCallBack cb;  // answered once: the first AD_LOAD_OK, or AD_LOAD_FAIL at the end
    // The lists walked, taken when the walk starts.
    std::vector<int32_t> circle, re;
    int32_t idx = 0, step = 0, count = 0;
    bool ended = false;
    // What makes the format's walk its own: the manager's slot for the format's walk, the manager's level
    // member set before each key, the request a key makes of its adapter (false: the key is passed over),
    // which answers count as loaded, and the step's log line.
    std::shared_ptr<LoadWalk> AdsHelper::*slot = nullptr;
    int32_t AdsHelper::*levelOf = nullptr;
    std::function<bool(AdsBase& ads, int32_t key, AdCallBack step)> ask;
    bool (*loaded)(AD_State state) = nullptr;
    std::string (*line)(const LoadWalk& walk) = nullptr;
};

namespace ads_detail {

inline const char* boolText(bool value) { return value ? "True" : "False"; }

// Whether debug lines are written: refusal paths build their lines only then, so that a refused request
// costs no allocation when logging is off.
inline bool debugLogOn() { return SdkUtil::levelLog.load(std::memory_order_relaxed) <= 0; }

// Ends a walk: its caller gets `state` once.
inline void finishWalk(AdsHelper::LoadWalk& walk, AD_State state) {
    if (walk.ended) return;
    walk.ended = true;
    AdCallBack cb = std::move(walk.cb);
    walk.cb = nullptr;
    report(cb, state);
}

// Starts a walk's cursor over its lists: the circle list from the round-robin position `roundRobin`
// (wrapped to 0 when it lies past the list), or the repeat list from its start when the circle is empty.
void startWalk(AdsHelper::LoadWalk& walk, int32_t& roundRobin);

// "full_" / "gift_" in front of a name that lacks it.
std::string withPrefix(std::string placement, std::string_view prefix);

}  // namespace ads_detail

}  // namespace mygame::sdk
