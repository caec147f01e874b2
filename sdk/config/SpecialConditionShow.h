#pragma once
// One special show condition: a range of a counter (sessions or play time) inside which the
// interstitial interval and the interstitial and rewarded step lists are replaced.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "sdk/core/JsonValue.h"

namespace mygame::sdk {

// Raised by the remote special-condition reader when its JSON is not of the expected shape.
class SpecialConditionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SpecialConditionShow {
public:
    int32_t startCon = 0;
    int32_t endCon = 0;
    int32_t deltal4Show = 0;  // 0 when not given
    std::string stepFull;     // "" when not given
    std::string stepGift;     // "" when not given

    SpecialConditionShow() = default;
    // Reads a decoded condition object with fromStringData.
    explicit SpecialConditionShow(const MyJson::JsonValue& dicdata);

    // Resets delta and both texts, then reads "start", "end", "delta" (numbers) and "full", "gift"
    // (texts), each only when present. The first member of the wrong kind, or anything but an object,
    // is logged and ends the read; what was read before it stays.
    void fromStringData(const MyJson::JsonValue& dicdata);

    // The condition as compact JSON: start, end and delta, then full and gift only when they hold 4 or
    // more characters. Texts are escaped, so the result always reads back.
    std::string toJsonOb() const;

    bool operator==(const SpecialConditionShow&) const = default;
};

}  // namespace mygame::sdk
