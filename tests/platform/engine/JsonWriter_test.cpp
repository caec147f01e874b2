// The JSON text writer: string quoting (escapes, UTF-8 kept, invalid bytes replaced), numbers, and
// objects and arrays built by calls.
#include "platform/engine/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "sdk/core/JsonDecoder.h"

namespace {

using engine::JsonWriter;

// Each row is checked in both directions: text to quoted by the writer, and quoted to readBack by
// the decoder. readBack differs from text only where invalid bytes were replaced.
TEST(JsonWriterTest, QuotesStringsSoThatTheyAlwaysReadBack) {
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
        std::string readBack;  // what a reader gets from the quoted text
    };
    // The number of replacements matters. E0 80 80 gives three, because 80 can't follow E0 and
    // each byte is then bad on its own; E2 82 before a quote gives one, because those two bytes
    // are a valid beginning. Text with a NUL is built from pieces with explicit lengths, since a
    // plain literal would end at the NUL.
    const Case cases[] = {
        {"plain", "abc 123", "\"abc 123\"", "abc 123"},
        {"empty", "", "\"\"", ""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
        {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
        {"other controls, NUL included", std::string("\x01\x1f", 2) + std::string(1, '\0') + "x",
         "\"\\u0001\\u001f\\u0000x\"", std::string("\x01\x1f", 2) + std::string(1, '\0') + "x"},
        {"DEL and slash need nothing", "\x7f/", "\"\x7f/\"", "\x7f/"},
        {"valid UTF-8 of 2, 3 and 4 bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\"",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5"},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\"", "\xF4\x8F\xBF\xBF"},
        {"stray continuation byte", "a\x80z", "\"a" + fffd + "z\"", "a" + fffd + "z"},
        {"bytes that never start a character", "\xC0\xC1\xF5\xFF", "\"" + fffd + fffd + fffd + fffd + "\"",
         fffd + fffd + fffd + fffd},
        {"overlong forms", "\xC0\x80\xE0\x80\x80", "\"" + fffd + fffd + fffd + fffd + fffd + "\"",
         fffd + fffd + fffd + fffd + fffd},
        {"encoded surrogate", "\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\"", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\"", fffd + fffd + fffd + fffd},
        // A sequence cut short is replaced as one, and what cut it is read on its own.
        {"sequence cut by a quote", "\xE2\x82\"", "\"" + fffd + "\\\"\"", fffd + "\""},
        {"sequence cut by the end", "ok\xF0\x9F\x8E", "\"ok" + fffd + "\"", "ok" + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonWriter::quote(c.text), c.quoted);
        // Decodes the expected text, not the writer's output, so a fault in the writer doesn't
        // hide or cause a failure in the reading half.
        const MyJson::JsonValue back = MyJson::JsonDecoder::DecodeText(c.quoted);
        ASSERT_TRUE(back.isString());
        EXPECT_EQ(std::string(back.asString()), c.readBack);
    }
}

TEST(JsonWriterTest, WritesNumbersInTheirShortestFormAndNonFiniteAsNull) {
    struct Case {
        double value;
        const char* text;
    };
    // Shortest means the fewest digits that read back as the same double: 0.1 needs one, while
    // 0.30000000000000004 needs all 17 to stay apart from 0.3. A whole number loses its decimal
    // point. JSON has no NaN or infinity, hence null.
    const Case doubles[] = {
        {0.1, "0.1"},
        {2.0, "2"},
        {-1.5e-7, "-1.5e-07"},
        {1e21, "1e+21"},
        {0.30000000000000004, "0.30000000000000004"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonWriter::number(c.value), c.text);
    }
    JsonWriter w;
    // The integer limits lie beyond 2^53, so passing them through a double would change their
    // digits. The float must be formatted as a float: widened to double, 0.1f would come out as
    // 0.10000000149011612.
    w.beginArray()
        .value(int32_t{-7})
        .value(std::numeric_limits<int64_t>::min())
        .value(std::numeric_limits<uint64_t>::max())
        .value(0.1f)
        .value(std::numeric_limits<float>::quiet_NaN())
        .value(true)
        .value(false)
        .null()
        .endArray();
    EXPECT_EQ(w.text(), "[-7,-9223372036854775808,18446744073709551615,0.1,null,true,false,null]");
}

TEST(JsonWriterTest, BuildsNestedObjectsAndArraysWithRawValues) {
    JsonWriter w;
    // The chain never asks for a comma; the writer has to place them, including after an empty
    // object or array, and must leave them out between a key and its value.
    w.beginObject()
        .member("name", "a\"b")
        .member("n", 3)
        .key("list")
        .beginArray()
        .beginObject()
        .endObject()
        .beginArray()
        .endArray()
        .value("x")
        .endArray()
        .rawMember("raw", R"({"k":[1,2]})")
        .nullMember("none")
        .key("inner")
        .beginObject()
        .member("t", true)
        .endObject()
        .endObject();
    // The raw member appears unchanged as a nested object, not as a quoted string, so its caller
    // is responsible for passing valid JSON.
    const std::string expected =
        R"({"name":"a\"b","n":3,"list":[{},[],"x"],"raw":{"k":[1,2]},"none":null,"inner":{"t":true}})";
    EXPECT_EQ(w.text(), expected);
    // Guards the expectation itself: a typing slip that broke the JSON would fail here.
    EXPECT_TRUE(MyJson::JsonDecoder::DecodeText(expected).isDictionary());

    JsonWriter empty;
    empty.beginObject().endObject();
    EXPECT_EQ(empty.text(), "{}");
    JsonWriter raws;
    // Raw pieces get separators like other values but no quoting, so the string has to bring its
    // own quotes.
    raws.beginArray().raw("1").raw("{}").raw("\"s\"").endArray();
    // Called on an rvalue, so raws isn't read again after this.
    EXPECT_EQ(std::move(raws).text(), "[1,{},\"s\"]");
}

}  // namespace
