#pragma once
// The results of ad requests and the callbacks that carry them, between the game, the ad manager and
// the adapters. Callbacks run on the main thread; an empty callback is never called.
#include <cstdint>
#include <functional>

namespace mygame::sdk {

enum class AD_State : int32_t {
    AD_NONE = 0,
    AD_LOAD_FAIL = 1,
    AD_LOAD_OK = 2,
    AD_LOAD_OK_WAIT = 3,
    AD_SHOW_FAIL = 4,
    AD_SHOW = 5,
    AD_SHOW_MISS_CB = 6,
    AD_REWARD_FAIL = 7,
    AD_REWARD_OK = 8,
    AD_CLOSE = 9,
    AD_LOAD_FROM_EXIST = 10,
    AD_SHOW_FAIL2 = 11,
    AD_SHOW2 = 12,
    AD_CLOSE2 = 13,
};

// The name of a state as logs write it ("AD_LOAD_OK"); "AD_State(?)" for a value outside the list.
const char* toString(AD_State state);

using AdCallBack = std::function<void(AD_State state)>;
using AdBnCallBack = std::function<void(AD_State state, int w, int h)>;
// The loading overlay's answer: 1 when an interstitial became ready while it waited, 0 when the wait ran out.
using onSHowPgr = std::function<void(int state)>;

// Calls `cb` when it is set.
inline void report(const AdCallBack& cb, AD_State state) {
    if (cb) cb(state);
}

}  // namespace mygame::sdk
