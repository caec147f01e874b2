#pragma once
// Writes JSON text. Every JSON text the project writes (records, request bodies, stored lists, log
// bodies) goes through this one writer, so quoting is done one way everywhere and the output is always
// valid JSON:
// - strings: '"' and '\\' escaped, the control characters U+0000..U+001F as \b \f \n \r \t or \u00xx
//   (lower-case hex); valid UTF-8 passes through as it is, and each invalid UTF-8 sequence (a stray
//   continuation byte, a cut or overlong sequence, an encoded surrogate, a code point above U+10FFFF)
//   is replaced by U+FFFD;
// - numbers: integers as they are; doubles (and floats) in their shortest round-trip form; NaN and the
//   infinities as null;
// - objects and arrays built by calls: beginObject/endObject, beginArray/endArray, key() before each
//   member's value (or member(key, value) for both); commas and colons are placed by the writer;
// - raw(): an already-valid JSON value inserted as it is (the caller vouches for it).
// The writer does not check the order of calls; a value written where a key is due, or a container
// left open, gives text that does not read back.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the open object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(double number);
    JsonWriter& value(float number);
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    JsonWriter& value(T number) {
        if constexpr (std::is_signed_v<T>) return integer(static_cast<int64_t>(number));
        else return unsignedInteger(static_cast<uint64_t>(number));
    }
    JsonWriter& null();
    // An already-valid JSON value, written as it is.
    JsonWriter& raw(std::string_view json);

    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }
    JsonWriter& rawMember(std::string_view name, std::string_view json) {
        key(name);
        return raw(json);
    }
    JsonWriter& nullMember(std::string_view name) {
        key(name);
        return null();
    }

    const std::string& text() const& { return out_; }
    std::string text() && { return std::move(out_); }

    // `text` as a JSON string literal, quotes included.
    static std::string quote(std::string_view text);
    // Appends `text` as a JSON string literal to `out`.
    static void appendQuoted(std::string& out, std::string_view text);
    // A number as the writer writes it.
    static std::string number(double value);

private:
    JsonWriter& integer(int64_t number);
    JsonWriter& unsignedInteger(uint64_t number);
    // The comma before a value or a key, when the open container already holds something.
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    std::string out_;
    // For each open container: whether it holds an element yet.
    std::vector<bool> filled_;
    // A key was just written: its value follows without a comma.
    bool afterKey_ = false;
};

}  // namespace engine
