#include "sdk/config/ConfigText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace mygame::sdk::configtext {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> splitDropEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::string_view piece : split(text, separator))
        if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::optional<int32_t> parseInt32(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a negative number so that the lowest value fits.
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 - (c - '0');
        if (value < kLowest) return std::nullopt;
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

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
