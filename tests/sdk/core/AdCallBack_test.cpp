/*
 * Checks the name given to states outside the enum, and that a report reaches a filled callback
 * while an empty one is skipped.
 */
#include "sdk/core/AdCallBack.h"

#include <gtest/gtest.h>

namespace {

using mygame::sdk::AD_State;

TEST(AdState, AValueOutsideTheListHasAPlaceholderName) {
    EXPECT_STREQ(mygame::sdk::toString(static_cast<AD_State>(99)), "AD_State(?)");
    EXPECT_STREQ(mygame::sdk::toString(static_cast<AD_State>(-1)), "AD_State(?)");
}

TEST(AdState, EmptyCallbackIsNeverCalled) {
    mygame::sdk::report(mygame::sdk::AdCallBack{}, AD_State::AD_SHOW);  // must not throw bad_function_call
    int calls = 0;
    // AD_CLOSE counts as 9, so two calls would give 18.
    mygame::sdk::report([&](AD_State s) { calls += static_cast<int>(s); }, AD_State::AD_CLOSE);
    EXPECT_EQ(calls, 9);
}

}  // namespace
