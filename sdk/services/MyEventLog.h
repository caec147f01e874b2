#pragma once
// The backend event vocabulary. The backend receives these by member name: an event's name is the last
// path segment of its URL, the other three are written by name inside event bodies.
#include <cstdint>
#include <string>

namespace mygame::sdk {

// The backend event kinds.
enum class MyEventLog : int32_t {
    login = 0,
    logLevel = 1,
    logInApp = 2,
    logResource = 3,
    logSessionMode = 4,
    logAd = 5,
    logDie = 6,
    AdsMaxConversionData = 7,
};

// The kind of ad an ad event reports.
enum class AdsTypeLog : int32_t {
    Interstitial = 0,
    Reward = 1,
};

// How a level ended (or that it started).
enum class LevelPassStatus : int32_t {
    Play = 0,
    PlayRe = 1,
    PlayAgain = 2,
    Win = 3,
    WinAgain = 4,
    Lose = 5,
    LoseAgain = 6,
    Skip = 7,
    End4Re = 8,
    EndOther = 9,
};

// A level's difficulty.
enum class TypeDif : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

// The member name ("AdsMaxConversionData", "Interstitial", "WinAgain", "Hard"). A value that names no
// member is written as its decimal number, so nothing sent is ever empty.
std::string toString(MyEventLog value);
std::string toString(AdsTypeLog value);
std::string toString(LevelPassStatus value);
std::string toString(TypeDif value);

}  // namespace mygame::sdk
