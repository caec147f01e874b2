/*
 * Cuts record texts into pieces, escapes the values inside them and reads integers without
 * throwing on bad input. A value goes through escapePartValue before it is joined and through
 * unescapePartValue after the split, and both rely on isEscapeAt for what counts as an escape. The
 * split functions return views into the caller's text, which must outlive them.
 */
#include "sdk/core/TextParse.h"

#include <limits>

namespace mygame::sdk::text {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The escapes that keep a value inside its part and its list item: "%2C", "%3B" (either case) and "%25".
bool isEscapeAt(std::string_view text, std::size_t at) {
    if (at + 3 > text.size() || text[at] != '%') return false;
    const char a = text[at + 1];
    const char b = static_cast<char>(text[at + 2] | 0x20);  // the letter in either case
    // The digit is compared unmasked, because setting bit 0x20 would also turn the control byte
    // 0x15 into '5'.
    return (a == '2' && (b == 'c' || text[at + 2] == '5')) || (a == '3' && b == 'b');
}

}  // namespace

std::string escapePartValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // "50%" stays as it is, while a literal "%2C" becomes "%252C", which unescaping turns back
        // into "%2C" and not into a comma.
        if (c == ',') out += "%2C";
        else if (c == ';') out += "%3B";
        else if (c == '%' && isEscapeAt(value, i)) out += "%25";
        else out += c;
    }
    return out;
}

std::string unescapePartValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (isEscapeAt(value, i)) {
            const char a = value[i + 1];
            const char b = static_cast<char>(value[i + 2] | 0x20);
            out += a == '3' ? ';' : (b == 'c' ? ',' : '%');
            // With the loop's own step this passes all three characters, so a "%" just produced is
            // never read again as the start of another escape.
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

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
        // At most the text's size, so a trailing separator yields a last empty piece: "a,,b,"
        // gives "a", "", "b" and "".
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
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value < kLowest) return std::nullopt;
    }
    if (!negative) {
        value = -value;
        // "2147483648" passes the check in the loop as -2147483648 and is refused only here; with
        // a minus sign it is valid.
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Only the text is lowered, so a prefix holding a capital A-Z never matches; an empty prefix
// always does.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() && lowerAscii(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

}  // namespace mygame::sdk::text
