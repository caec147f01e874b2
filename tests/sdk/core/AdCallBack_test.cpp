#include "sdk/core/AdCallBack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using mygame::sdk::AD_State;

TEST(AdState, StoredValuesAndNames) {
    // The values are stored and exchanged as 32-bit integers: they must never move.
    struct Case {
        AD_State state;
        int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {AD_State::AD_NONE, 0, "AD_NONE"},
        {AD_State::AD_LOAD_FAIL, 1, "AD_LOAD_FAIL"},
        {AD_State::AD_LOAD_OK, 2, "AD_LOAD_OK"},
        {AD_State::AD_LOAD_OK_WAIT, 3, "AD_LOAD_OK_WAIT"},
        {AD_State::AD_SHOW_FAIL, 4, "AD_SHOW_FAIL"},
        {AD_State::AD_SHOW, 5, "AD_SHOW"},
        {AD_State::AD_SHOW_MISS_CB, 6, "AD_SHOW_MISS_CB"},
        {AD_State::AD_REWARD_FAIL, 7, "AD_REWARD_FAIL"},
        {AD_State::AD_REWARD_OK, 8, "AD_REWARD_OK"},
        {AD_State::AD_CLOSE, 9, "AD_CLOSE"},
        {AD_State::AD_LOAD_FROM_EXIST, 10, "AD_LOAD_FROM_EXIST"},
        {AD_State::AD_SHOW_FAIL2, 11, "AD_SHOW_FAIL2"},
        {AD_State::AD_SHOW2, 12, "AD_SHOW2"},
        {AD_State::AD_CLOSE2, 13, "AD_CLOSE2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.state), c.value);
        EXPECT_STREQ(mygame::sdk::toString(c.state), c.name);
    }
    EXPECT_STREQ(mygame::sdk::toString(static_cast<AD_State>(99)), "AD_State(?)");
}

TEST(AdState, EmptyCallbackIsNeverCalled) {
    mygame::sdk::report(mygame::sdk::AdCallBack{}, AD_State::AD_SHOW);  // must not throw bad_function_call
    int calls = 0;
    mygame::sdk::report([&](AD_State s) { calls += static_cast<int>(s); }, AD_State::AD_CLOSE);
    EXPECT_EQ(calls, 9);
}

}  // namespace
