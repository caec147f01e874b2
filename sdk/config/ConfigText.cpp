/*
 * Reads integers out of configuration text and JSON numbers, with readStepList passing the items
 * of each part to appendKeys.
 */
#include "sdk/config/ConfigText.h"

#include <cmath>
#include <limits>

namespace mygame::sdk::configtext {

void appendKeys(std::string_view items, std::vector<int32_t>& keys) {
    for (std::string_view item : splitDropEmpty(items, ','))
        if (const auto key = parseInt32(item)) keys.push_back(*key);
}

void readStepList(std::string_view text, std::vector<int32_t>& circle, std::vector<int32_t>& repeat) {
    for (std::string_view part : splitDropEmpty(text, '#')) {
        if (part.starts_with("cir:")) {
            // Cleared first, so a bare "cir:" leaves the list empty.
            circle.clear();
            appendKeys(part.substr(4), circle);
        } else if (part.starts_with("re:")) {
            repeat.clear();
            appendKeys(part.substr(3), repeat);
        }
    }
}

std::optional<int32_t> jsonToInt32(const MyJson::JsonValue& value) {
    if (!value.isNumber()) return std::nullopt;
    const double rounded = std::nearbyint(value.asNumber());
    // The negated form also rejects NaN, which fails both comparisons. Testing before the cast
    // matters, as casting an out-of-range double is undefined.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace mygame::sdk::configtext
