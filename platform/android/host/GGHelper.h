#pragma once
// The host app's games-service helper "com.helper.game.GGHelper", simulated. Its three static methods
// (called on an object made with no arguments, as the SDK does) are:
// - login(): signs in the desktop's player, the first entry of kGamesPlayers, recording
//   "games sign-in" with the player's id and name; a login while signed in records "games sign-in"
//   with "already signed in" and changes nothing;
// - submitScore(int, String): signed in and with a leaderboard id, records "games score" (leaderboard,
//   score, and the leaderboard's best so far); otherwise records "games score refused" with the reason;
// - showLeaderBoard(): signed in, records "games leaderboard"; otherwise "games leaderboard refused".
// Any thread; the state lives as long as the runtime that registered the class.
#include <string_view>

namespace android::host {

class HostRuntime;

inline constexpr const char* kGGHelperClass = "com.helper.game.GGHelper";

struct GamesPlayer {
    std::string_view id;
    std::string_view name;
};
// The accounts of the desktop's games service; login signs in the first.
inline constexpr GamesPlayer kGamesPlayers[] = {
    {"g-desktop-0001", "Desktop Player"},
};

// Registers the class (called by HostRuntime::create).
void registerGGHelper(HostRuntime& runtime);

}  // namespace android::host
