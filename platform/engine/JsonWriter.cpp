/*
 * Builds JSON by appending to one string. Keys, values and opening brackets first pass through
 * separate(), which decides on the comma from a stack with one flag per open container and a mark
 * left by key(). Text is then escaped by appendQuoted() and numbers are formatted by
 * appendNumber(). Closing brackets skip that step and drop the container's flag.
 */
#include "platform/engine/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence that starts at `i` (a byte of 0x80 or more), or 0 with
// `bad` set to the length of its maximal invalid part (at least 1), which is replaced as one.
size_t utf8Sequence(std::string_view text, size_t i, size_t& bad) {
    // Plain char may be signed, and 0xE2 would then compare as a negative number.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // the surrogates U+D800..U+DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        bad = 1;  // a continuation byte without a lead, C0, C1, F5..FF
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        // The size test comes first, so a sequence cut off by the end of the text is not read past
        // it.
        const bool fits = i + k < text.size() &&
                          (k == 1 ? byte(i + k) >= low && byte(i + k) <= high : (byte(i + k) & 0xC0) == 0x80);
        if (!fits) {
            // The bytes before the misfit form the invalid part, and the misfit is read again as a
            // new start. E2 82 41 gives 2, so one replacement and then "A"; ED A0 80 fails at its
            // second byte and becomes three replacements.
            bad = k;
            return 0;
        }
    }
    return length;
}

}  // namespace

void JsonWriter::appendQuoted(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        // The run of bytes that need nothing goes in one append.
        size_t end = i;
        while (end < text.size()) {
            const auto c = static_cast<unsigned char>(text[end]);
            // 0x7F is not escaped, as JSON requires escapes just for controls below 0x20.
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
            ++end;
        }
        out.append(text.data() + i, end - i);
        i = end;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t bad = 0;
            const size_t length = utf8Sequence(text, i, bad);
            if (length) {
                out.append(text.data() + i, length);
                i += length;
            } else {
                out += kReplacement;
                i += bad;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out += '"';
}

std::string JsonWriter::quote(std::string_view text) {
    std::string out;
    appendQuoted(out, text);
    return out;
}

std::string JsonWriter::number(double value) {
    // A fresh writer has no open container, so no comma can precede the number.
    JsonWriter w;
    w.value(value);
    return std::move(w).text();
}

// In {"a":1,"b":2}, "a" finds the flag false and sets it, 1 uses up the key mark, "b" finds the
// flag true and gets the comma, and 2 again follows its key. At the top level nothing is written.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (filled_.empty()) return;
    if (filled_.back()) out_ += ',';
    filled_.back() = true;
}

JsonWriter& JsonWriter::open(char bracket) {
    // Runs before the new flag is pushed, so the container counts as an element of its parent.
    separate();
    out_ += bracket;
    filled_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    // An unmatched close still writes its bracket, but popping an empty vector would be undefined
    // behaviour.
    if (!filled_.empty()) filled_.pop_back();
    // Clears the mark of a key left without a value, which would otherwise swallow the next comma.
    afterKey_ = false;
    return *this;
}

JsonWriter& JsonWriter::beginObject() { return open('{'); }
JsonWriter& JsonWriter::endObject() { return close('}'); }
JsonWriter& JsonWriter::beginArray() { return open('['); }
JsonWriter& JsonWriter::endArray() { return close(']'); }

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendQuoted(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendQuoted(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

namespace {
// Appends a number in its shortest round-trip form; a floating value that is not finite is null.
template <typename T>
void appendNumber(std::string& out, T number) {
    if constexpr (std::is_floating_point_v<T>) {
        // to_chars would write "inf" or "nan", which are not JSON.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
    }
    // The longest shortest-form double takes 24 characters and a 64-bit integer at most 20.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (result.ec != std::errc()) out += "null";
    else out.append(buffer, result.ptr);
}
}  // namespace

JsonWriter& JsonWriter::value(double number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

// Kept apart from double so that 0.1f is written as 0.1; widened first, it would become
// 0.10000000149011612.
JsonWriter& JsonWriter::value(float number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::integer(int64_t number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

// Values above the int64_t maximum, such as 18446744073709551615, would turn negative in
// integer().
JsonWriter& JsonWriter::unsignedInteger(uint64_t number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    // The inserted text counts as one element, even when it is a whole array.
    separate();
    out_ += json;
    return *this;
}

}  // namespace engine
