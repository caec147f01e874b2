#include "sdk/config/ConfigText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace mygame::sdk::configtext {

void appendKeys(std::string_view items, std::vector<int32_t>& keys) {
    for (std::string_view item : splitDropEmpty(items, ','))
        if (const auto key = parseInt32(item)) keys.push_back(*key);
}

void readStepList(std::string_view text, std::vector<int32_t>& circle, std::vector<int32_t>& repeat) {
    for (std::string_view part : splitDropEmpty(text, '#')) {
        if (part.starts_with("cir:")) {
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
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string jsonQuote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            case '\b': quoted += "\\b"; break;
            case '\f': quoted += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace mygame::sdk::configtext
