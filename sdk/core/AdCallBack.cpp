/*
 * Turns an ad state into the fixed text that logs show for it. The switch has no default, so a
 * compiler that warns about unhandled enumerators can point out a state added to AD_State but not
 * here.
 */
#include "sdk/core/AdCallBack.h"

namespace mygame::sdk {

const char* toString(AD_State state) {
    switch (state) {
        case AD_State::AD_NONE: return "AD_NONE";
        case AD_State::AD_LOAD_FAIL: return "AD_LOAD_FAIL";
        case AD_State::AD_LOAD_OK: return "AD_LOAD_OK";
        case AD_State::AD_LOAD_OK_WAIT: return "AD_LOAD_OK_WAIT";
        case AD_State::AD_SHOW_FAIL: return "AD_SHOW_FAIL";
        case AD_State::AD_SHOW: return "AD_SHOW";
        case AD_State::AD_SHOW_MISS_CB: return "AD_SHOW_MISS_CB";
        case AD_State::AD_REWARD_FAIL: return "AD_REWARD_FAIL";
        case AD_State::AD_REWARD_OK: return "AD_REWARD_OK";
        case AD_State::AD_CLOSE: return "AD_CLOSE";
        case AD_State::AD_LOAD_FROM_EXIST: return "AD_LOAD_FROM_EXIST";
        case AD_State::AD_SHOW_FAIL2: return "AD_SHOW_FAIL2";
        case AD_State::AD_SHOW2: return "AD_SHOW2";
        case AD_State::AD_CLOSE2: return "AD_CLOSE2";
    }
    // Reached by a number cast to AD_State that matches no enumerator, for example 14.
    return "AD_State(?)";
}

}  // namespace mygame::sdk
