/*
 * Gives the event enums their backend names through one shared template and one table per enum.
 * The enum's number is the index into its table, so both must keep the same order: a member
 * inserted in one alone shifts the names after it.
 */
#include "sdk/services/MyEventLog.h"

#include <array>
#include <string_view>

namespace mygame::sdk {

namespace {

// N comes from the table, so the range check follows its length. LevelPassStatus 4 gives
// "WinAgain"; 10 lies past the ten entries and gives "10".
template <size_t N, typename E>
std::string nameOf(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<int32_t>(value);
    if (index >= 0 && static_cast<size_t>(index) < N) return std::string(names[static_cast<size_t>(index)]);
    return std::to_string(index);
}

constexpr std::array<std::string_view, 8> kEventNames = {
    "login", "logLevel", "logInApp", "logResource", "logSessionMode", "logAd", "logDie", "AdsMaxConversionData",
};
constexpr std::array<std::string_view, 2> kAdsTypeNames = {"Interstitial", "Reward"};
constexpr std::array<std::string_view, 10> kPassNames = {
    "Play", "PlayRe", "PlayAgain", "Win", "WinAgain", "Lose", "LoseAgain", "Skip", "End4Re", "EndOther",
};
constexpr std::array<std::string_view, 3> kDifNames = {"Easy", "Normal", "Hard"};

}  // namespace

std::string toString(MyEventLog value) { return nameOf(kEventNames, value); }
std::string toString(AdsTypeLog value) { return nameOf(kAdsTypeNames, value); }
std::string toString(LevelPassStatus value) { return nameOf(kPassNames, value); }
std::string toString(TypeDif value) { return nameOf(kDifNames, value); }

}  // namespace mygame::sdk
