/*
 * Checks the JSON reader from the outside: whole texts turned into trees, the tokenizer stepped by
 * hand, and the value type read once a tree exists. The tables pair a text with its expected
 * compact JSON, string bytes or error message, and a parameterised test runs one row at a time
 * through a new decoder. Tests that keep a decoder for several texts look at what it carries over:
 * a failure message must be gone after the next good text, while the float option stays set. The
 * value tests take their trees from decoded text, so a decoder failure can show up there too.
 */
#include "sdk/core/JsonDecoder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "sdk/core/JsonValue.h"
#include "sdk/core/Lexer.h"

using MyJson::JsonDecoder;
using MyJson::JsonType;
using MyJson::JsonValue;
using MyJson::Lexer;

namespace {

// The name becomes part of the GoogleTest test name, so it must be unique within its table and
// made of letters and digits, without spaces or dashes.
struct TextCase {
    const char* name;
    std::string text;
    std::string expected;  // the tree as compact JSON
};

// GoogleTest prints the parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct. It has to stay in the namespace of TextCase to be found
// by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

// Passed as the last argument of the two TextCase tables. The other tables use lambdas because
// their parameter type differs.
std::string caseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

// Decodes with a decoder of its own and fails the test when the decode failed.
std::string decodeOk(const std::string& text, bool floats = false) {
    JsonDecoder decoder;
    decoder.parseNumbersAsFloat = floats;
    JsonValue value = decoder.Decode(text);
    // The streamed operand is evaluated only when the expectation fails, so the empty optional is
    // not dereferenced after a good decode. An ASSERT macro would not compile here, as it returns
    // without a value from a function that returns a string.
    EXPECT_FALSE(decoder.errorMessage.has_value()) << *decoder.errorMessage;
    return value.toJson();
}

// ---------------------------------------------------------------------------------------------------
// What a text decodes to: leniency about commas and words, repeated keys, numbers, white space.

class JsonDecoderReads : public ::testing::TestWithParam<TextCase> {};

// Comparing the written form checks kinds, values and member order in one go: {"a":3,"b":2} and
// {"b":2,"a":3} count as different results.
TEST_P(JsonDecoderReads, TreeAndNoError) { EXPECT_EQ(decodeOk(GetParam().text), GetParam().expected); }

// Commas are skipped wherever they stand, so [1,,2,] and [1 2] both have two elements. A key drops
// its first character without looking at it: {1abc":2} loses the 1 and reads abc up to the quote.
// The white space row uses U+00A0, U+3000 and U+2028 in UTF-8; its literal is split before the 1
// because a hex escape would otherwise take that digit in.
INSTANTIATE_TEST_SUITE_P(JsonStructure, JsonDecoderReads, ::testing::Values(
    TextCase{"RepeatedKeyKeepsLastValue", R"({"a":1,"a":2})", R"({"a":2})"},
    TextCase{"RepeatedKeyKeepsFirstPlace", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
    TextCase{"ListCommasOptional", "[1,,2,]", "[1,2]"},
    TextCase{"ListLeadingComma", "[,1]", "[1]"},
    TextCase{"ListWithoutCommas", R"([1 "x" true])", R"([1,"x",true])"},
    TextCase{"MembersWithoutComma", R"({"a":1 "b":2})", R"({"a":1,"b":2})"},
    TextCase{"MemberCommasOptional", R"({,"a":1,,"b":2,})", R"({"a":1,"b":2})"},
    TextCase{"Words", "[true,false,null]", "[true,false,null]"},
    TextCase{"Nested", R"({"n":{"m":[[],{}]}})", R"({"n":{"m":[[],{}]}})"},
    TextCase{"OnlyFirstValueRead", "[1] trailing {", "[1]"},
    TextCase{"WordThenLetterAtTop", "truex", "true"},
    TextCase{"WordAtVeryEnd", "[null,true]", "[null,true]"},
    TextCase{"KeyOpenerIsAnyCharacter", R"({1abc":2})", R"({"abc":2})"},
    TextCase{"UnicodeWhiteSpace", "\xC2\xA0[\xE3\x80\x80" "1\xE2\x80\xA8]\t\r\n", "[1]"}),
    caseName);

// A run of number characters that does not convert gives 0 and no error: 1-2 is a single element
// of value 0, and 1e400 is 0 rather than infinity. One sign at the end is accepted, so 5- reads as
// -5, but a second sign spoils the number. In ManyDigits neighbouring doubles lie 16 apart, so
// ...678 lands on ...680.
INSTANTIATE_TEST_SUITE_P(JsonNumbers, JsonDecoderReads, ::testing::Values(
    TextCase{"Doubles", "[1, 2]", "[1,2]"},
    TextCase{"Exponent", "[-0.5e2]", "[-50]"},
    TextCase{"Fraction", "[0.1,-3.25,1E+2]", "[0.1,-3.25,100]"},
    TextCase{"TrailingSign", "[5-,5+]", "[-5,5]"},
    TextCase{"SignInside", "[1-2]", "[0]"},
    TextCase{"TwoSigns", "[-5-,--5]", "[0,0]"},
    TextCase{"BarePointForms", "[1.,-.5]", "[1,-0.5]"},
    TextCase{"BrokenExponent", "[1e,1e+]", "[0,0]"},
    TextCase{"OnlyMinus", "[-]", "[0]"},
    TextCase{"OutOfRange", "[1e400,-1e400]", "[0,0]"},
    TextCase{"LeadingZeros", "[007]", "[7]"},
    TextCase{"ManyDigits", "[123456789012345678]", "[123456789012345680]"},
    TextCase{"NegativeZero", "[-0]", "[-0]"}),
    caseName);

TEST(JsonDecoderNumbers, AreDoublesUnlessFloatsAreAsked) {
    JsonValue d = JsonDecoder::DecodeText("0.1");
    ASSERT_TRUE(d.isNumber());
    EXPECT_FALSE(d.isSinglePrecision());
    // Exact equality is intended: the decoder must yield the same double as the compiler does for
    // the literal.
    EXPECT_EQ(d.asNumber(), 0.1);

    JsonDecoder decoder;
    decoder.parseNumbersAsFloat = true;
    JsonValue f = decoder.Decode("0.1");
    ASSERT_TRUE(f.isNumber());
    EXPECT_TRUE(f.isSinglePrecision());
    // The float nearest to 0.1 stays slightly off when widened, so comparing with 0.1 itself would
    // fail.
    EXPECT_EQ(f.asNumber(), static_cast<double>(0.1f));
    // Floats of this size lie 8 apart, and 123456792 is the multiple of 8 nearest to 123456789.
    // The option set above still holds for this later decode.
    EXPECT_EQ(decoder.Decode("123456789").asNumber(), 123456792.0);  // rounded to a float
    // 16777217 is 2^24 + 1, halfway between two floats; the tie goes to the even one, 16777216.
    EXPECT_EQ(decoder.Decode("-16777217").asNumber(), -16777216.0);
}

TEST(JsonDecoderNumbers, FloatOptionReadsOnlyLeadingSigns) {
    // In this mode 5- and 5+ become 0, where the double mode reads -5 and 5. 1e39 is above the
    // largest float and becomes 0 as well. The last element must be written as 0.1, with the
    // digits a float needs, not as the longer decimal of the widened double.
    EXPECT_EQ(decodeOk("[5-,-5,5+,2.5e1,1e39,0.1]", true), "[0,-5,0,25,0,0.1]");
}

// Plain numbers are read by a short path when their digits and exponent allow an exact answer, and by
// the general conversion otherwise: both must give the correctly rounded double, bit for bit, on the
// limits of the short path (2^53, 19 digits, 10^22, the eight-digit steps) and on random numbers.
TEST(JsonDecoderNumbers, ShortPathMatchesTheGeneralConversion) {
    // The fixed texts lie on both sides of the limits. 9007199254740992 is 2^53; the number after
    // it has no double of its own and must round back to it. 1e22 is the largest power of ten that
    // a double holds exactly, so 1e23 cannot be reached by one exact factor. Leading zeros and
    // padded exponents such as 1e+0022 check that digits without value do not count towards a
    // limit.
    std::vector<std::string> texts = {
        "0", "-0", "0.0", "-0.0", "7", "12345678", "123456789", "1234567890123456", "9007199254740992",
        "9007199254740993", "-9007199254740993", "1234567890123456789", "12345678901234567890",
        "99999999999999999999999", "0.1", "0.30000000000000004", "1.7976931348623157e308", "4.9e-324",
        "2.2250738585072014e-308", "1e22", "1e23", "1e-22", "1e-23", "123.456e20", "123.456e-20", "1.5E+3",
        "8.98846567431158e307", "0.000000000000000000001", "00000000000000000000001", "1.00000000000000000001",
        "3.14159265358979323846", "1e0", "1e0000", "1e+0022", "5e-0005", "9999999999999999e-22",
        "123456789.12345678", "12345678.1234567891"};
    // The fixed seed repeats the same texts on each run of a build, so a failure can be
    // reproduced.
    std::uint32_t state = 7u;
    // The state is captured by reference and must be, since each call has to advance it. Unsigned
    // overflow wraps modulo 2^32, which the generator relies on.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    char buffer[64];
    for (int i = 0; i < 3000; ++i) {
        // The shift leaves 24 bits, so the magnitude runs from 0 to 16.777215.
        const double magnitude = static_cast<double>(next() >> 8) * 1e-6;
        switch (i % 4) {
            // Seventeen significant digits are enough to identify a double, which gives long
            // fractions and, for tiny values, an exponent.
            case 0: std::snprintf(buffer, sizeof buffer, "%.17g", magnitude); break;
            // The exponent covers -30 to 30 and so crosses 10^22 in both directions.
            case 1: std::snprintf(buffer, sizeof buffer, "%u.%ue%d", next() % 100000, next() % 1000000,
                                  static_cast<int>(next() % 61) - 30); break;
            // Between 0 and 17 decimals; with 0 the text has no point at all.
            case 2: std::snprintf(buffer, sizeof buffer, "-%.*f", static_cast<int>(next() % 18), magnitude); break;
            // The cast comes before the multiplication, so the product is formed in 64 bits. It
            // can have up to 20 digits, one more than the 19-digit limit.
            default: std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(next()) * next()); break;
        }
        texts.emplace_back(buffer);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // The reference must have consumed the whole text without a range error; otherwise the
        // comparison below would be made against a partly read number.
        ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
        // The same number is placed at the end of the text and before a square bracket, a comma
        // and a curly bracket, so every way of ending it in these tests is covered.
        for (const std::string& written : {text, "[" + text + "]", "[" + text + ",1]", "{\"n\":" + text + "}"}) {
            JsonDecoder decoder;
            const JsonValue root = decoder.Decode(written);
            ASSERT_FALSE(decoder.errorMessage.has_value()) << written;
            const JsonValue number = root.isNumber() ? root : root.isList() ? root[0] : root["n"];
            const double read = number.asNumber(-1.0);
            // The bytes are compared because == treats -0.0 and 0.0 as equal and would hide a lost
            // sign.
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
                << written << " read as " << read << ", not " << expected;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Strings: escapes, UTF-8, length.

struct StringCase {
    const char* name;
    std::string text;      // a JSON string, quotes included
    std::string expected;  // its bytes
};

std::ostream& operator<<(std::ostream& out, const StringCase& c) { return out << c.name; }

class JsonDecoderStrings : public ::testing::TestWithParam<StringCase> {};

// The kind is asserted before the bytes are read, since asString answers a fallback for other
// kinds and would blur the cause of a failure.
TEST_P(JsonDecoderStrings, Bytes) {
    JsonDecoder decoder;
    JsonValue value = decoder.Decode(GetParam().text);
    ASSERT_FALSE(decoder.errorMessage.has_value()) << *decoder.errorMessage;
    ASSERT_TRUE(value.isString());
    EXPECT_EQ(value.asString(), GetParam().expected);
}

// Raw literals hand the backslashes to the decoder untouched. A surrogate pair is joined: d83c
// gives 3c shifted left by ten, dfb5 adds 3b5, and with 10000 (all hex) the result is U+1F3B5,
// four bytes in UTF-8. A half without its partner becomes U+FFFD, and what follows is still read,
// as the A shows. An unknown escape vanishes together with its letter. The NUL row passes a length
// because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(JsonEscapes, JsonDecoderStrings, ::testing::Values(
    StringCase{"Simple", R"("\"\\\/")", "\"\\/"},
    StringCase{"Controls", R"("\b\f\n\r\t")", "\b\f\n\r\t"},
    StringCase{"UnicodeThenUnknownEscape", R"("\u00e9 \q")", "\xC3\xA9 "},
    StringCase{"UpperCaseHex", R"("\u00E9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
    StringCase{"SurrogatePair", R"("\ud83c\udfb5")", "\xF0\x9F\x8E\xB5"},
    StringCase{"LoneHighSurrogate", R"("\ud83cx")", "\xEF\xBF\xBDx"},
    StringCase{"HighThenNotLow", R"("\ud83c\u0041")", "\xEF\xBF\xBD" "A"},
    StringCase{"LoneLowSurrogate", R"("\udfb5")", "\xEF\xBF\xBD"},
    StringCase{"NulEscape", R"("a\u0000b")", std::string("a\0b", 3)},
    StringCase{"RawControlsAndUtf8Kept", "\"a\tb\nc \xE2\x99\xAB\"", "a\tb\nc \xE2\x99\xAB"},
    StringCase{"Empty", R"("")", ""}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

TEST(JsonDecoderStrings, LongStringsComeBackWhole) {
    const std::string plain(5000, 'x');
    // Without escapes, the 5000 characters between the quotes must come back unchanged.
    EXPECT_EQ(JsonDecoder::DecodeText("\"" + plain + "\"").asString(), plain);

    // Escapes all along, so the string is collected rather than taken from the text.
    std::string escapedText = "\"";
    std::string expected;
    // Each round adds four characters of text that decode to three bytes, so 12000 characters
    // between the quotes must become 9000 bytes. A piece lost or doubled while collecting would
    // show in the comparison.
    for (int i = 0; i < 3000; ++i) {
        escapedText += "ab\\n";
        expected += "ab\n";
    }
    escapedText += "\"";
    EXPECT_EQ(JsonDecoder::DecodeText(escapedText).asString(), expected);
}

TEST(JsonDecoderStrings, KeysAndValuesDoNotShareTheEscapeBuffer) {
    // The first key and its value both hold escapes, so the key's decoded bytes must survive the
    // decoding of the value. Were both left in one reused buffer, the key would read as the
    // value's text. The second member pairs a plain key with an escaped value.
    JsonValue v = JsonDecoder::DecodeText(R"({"k\u00e9y":"v\u00e0l","k2":"\t"})");
    // The accented letters are written back as UTF-8, whereas the tab is escaped again.
    EXPECT_EQ(v.toJson(), "{\"k\xC3\xA9y\":\"v\xC3\xA0l\",\"k2\":\"\\t\"}");
}

// ---------------------------------------------------------------------------------------------------
// Failures: null answer and the message with its line.

struct ErrorCase {
    const char* name;
    std::string text;
    // The complete message including the line number, compared letter by letter.
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class JsonDecoderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonDecoderErrors, NullAndMessage) {
    JsonDecoder decoder;
    JsonValue value = decoder.Decode(GetParam().text);
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(decoder.errorMessage.value_or("<none>"), GetParam().message);
}

const std::string kUnable1 = "Error: 'Unable to parse value' at line 1";
const std::string kInvalid1 = "Error: 'Invalid token' at line 1";
// The message quotes the colon itself, which is why two quotes follow each other.
const std::string kColon1 = "Error: 'Invalid token; expected ':'' at line 1";
const std::string kLexical1 = "Error: 'Lexical error ocurred' at line 1";

INSTANTIATE_TEST_SUITE_P(JsonErrorTable, JsonDecoderErrors, ::testing::Values(
    ErrorCase{"Empty", "", kUnable1},
    ErrorCase{"OnlyWhiteSpace", " \t\n ", "Error: 'Unable to parse value' at line 2"},
    ErrorCase{"Comma", ",", kUnable1},
    ErrorCase{"Colon", ":", kUnable1},
    ErrorCase{"CurlyClose", "}", kUnable1},
    ErrorCase{"SquaredClose", "]", kUnable1},
    ErrorCase{"Plus", "+1", kUnable1},
    ErrorCase{"Point", ".5", kUnable1},
    ErrorCase{"OtherWord", "nope", kUnable1},
    ErrorCase{"ShortWord", "tru", kUnable1},
    ErrorCase{"MemberValueMissing", R"({"a":})", kUnable1},
    ErrorCase{"ColonInList", "[1,:]", kUnable1},
    ErrorCase{"CurlyCloseInList", "[1}", kUnable1},
    ErrorCase{"ObjectNotClosed", R"({"a":1)", kInvalid1},
    ErrorCase{"ListNotClosed", "[1,2", kInvalid1},
    ErrorCase{"StrayCharInList", "[1 x]", kInvalid1},
    ErrorCase{"StrayCharInObject", R"({"a":1 x})", kInvalid1},
    ErrorCase{"KeyWithoutColon", R"({"a" 1})", kColon1},
    ErrorCase{"KeyAtEnd", R"({"a")", kColon1},
    ErrorCase{"StringNotClosed", R"("abc)", kLexical1},
    ErrorCase{"KeyNotClosed", R"({"abc)", kLexical1},
    ErrorCase{"BackslashAtEnd", R"("abc\)", kLexical1},
    ErrorCase{"ShortUnicodeEscape", R"("\u12")", kLexical1},
    ErrorCase{"NonHexUnicodeEscape", R"("\u12G4")", kLexical1},
    ErrorCase{"NonHexAfterHighSurrogate", R"("\ud83c\uZZZZ")", kLexical1},
    ErrorCase{"LineFeedsBetweenTokens", "[1,\n\n\n", "Error: 'Invalid token' at line 4"},
    ErrorCase{"LineFeedsBeforeValue", "\n\n\n]", "Error: 'Unable to parse value' at line 4"},
    ErrorCase{"LineFeedsInStringsNotCounted", "[\"a\n\nb\",\n}", "Error: 'Unable to parse value' at line 2"},
    ErrorCase{"ErrorDeepInside", R"({"a":[{"b":[1,2,}]}]})", kUnable1}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(JsonDecoderErrors, MissingText) {
    JsonDecoder decoder;
    const char* missing = nullptr;
    // A null pointer is reported as a lexical error, while an empty text fails with 'Unable to
    // parse value'.
    EXPECT_TRUE(decoder.Decode(missing).isNull());
    EXPECT_EQ(decoder.errorMessage.value_or("<none>"), kLexical1);
    EXPECT_TRUE(JsonDecoder::DecodeText(missing).isNull());
}

// A null result alone does not tell a failure from the JSON word null; callers have to look at
// errorMessage.
TEST(JsonDecoderErrors, TextNullIsNullWithoutError) {
    JsonDecoder decoder;
    EXPECT_TRUE(decoder.Decode(" null ").isNull());
    EXPECT_FALSE(decoder.errorMessage.has_value());
}

TEST(JsonDecoderErrors, NextDecodeClearsTheMessage) {
    JsonDecoder decoder;
    // The unclosed list leaves a message behind, which the good text after it must remove.
    EXPECT_TRUE(decoder.Decode("[").isNull());
    ASSERT_TRUE(decoder.errorMessage.has_value());
    EXPECT_EQ(decoder.Decode("[2]").toJson(), "[2]");
    EXPECT_FALSE(decoder.errorMessage.has_value());
}

TEST(JsonDecoderErrors, NestingIsLimited) {
    // Builds depth levels around the inner text, for example {"k":{"k":1}} for depth 2 with curly
    // brackets.
    auto nested = [](int depth, char open, char close, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
        text += inner;
        text += std::string(static_cast<size_t>(depth), close);
        return text;
    };
    for (char open : {'[', '{'}) {
        const char close = open == '[' ? ']' : '}';
        JsonDecoder decoder;
        // The number inside the innermost container does not count as a level: exactly kMaxDepth
        // containers are accepted and one more is refused, for lists and dictionaries alike.
        EXPECT_FALSE(decoder.Decode(nested(JsonDecoder::kMaxDepth, open, close, "1")).isNull()) << open;
        EXPECT_FALSE(decoder.errorMessage.has_value()) << open;

        EXPECT_TRUE(decoder.Decode(nested(JsonDecoder::kMaxDepth + 1, open, close, "1")).isNull()) << open;
        EXPECT_EQ(decoder.errorMessage.value_or("<none>"), "Error: 'Nesting too deep' at line 1") << open;
    }
    // Far deeper than any stack would take, unclosed: refused the same way.
    JsonDecoder decoder;
    // The missing closing brackets would be an error too, but the depth message must win, which
    // shows that the limit is applied on the way down, before the end of the text is reached.
    EXPECT_TRUE(decoder.Decode(std::string(1'000'000, '[')).isNull());
    EXPECT_EQ(decoder.errorMessage.value_or("<none>"), "Error: 'Nesting too deep' at line 1");
}

// ---------------------------------------------------------------------------------------------------
// The tokenizer on its own.

TEST(JsonLexer, WordsAreReadByTheirLettersOnly) {
    struct Case {
        std::string text;
        std::vector<Lexer::Token> tokens;  // up to and including the first None
    };
    using T = Lexer::Token;
    // A word ends with its last letter, whatever follows. So nullfalse gives two tokens, truex
    // gives True and then None for the x, and an incomplete word such as fals gives None at once.
    const std::vector<Case> cases = {
        {"truex", {T::True, T::None}},
        {"true", {T::True, T::None}},
        {"null", {T::Null, T::None}},
        {"false", {T::False, T::None}},
        {"fals", {T::None}},
        {"nul", {T::None}},
        {"nullfalse", {T::Null, T::False, T::None}},
        {" {}[]:, ", {T::CurlyOpen, T::CurlyClose, T::SquaredOpen, T::SquaredClose, T::Colon, T::Comma, T::None}},
    };
    for (const auto& c : cases) {
        Lexer lexer(c.text);
        std::vector<T> got;
        // The bound of ten ends the loop even if the lexer never answers None; the longest
        // expected list has seven tokens.
        do got.push_back(lexer.NextToken());
        while (got.back() != T::None && got.size() < 10);
        EXPECT_EQ(got, c.tokens) << c.text;
    }
}

TEST(JsonLexer, PeekDoesNotConsume) {
    Lexer lexer(" [1]");
    EXPECT_EQ(lexer.PeekToken(), Lexer::Token::SquaredOpen);
    EXPECT_EQ(lexer.PeekToken(), Lexer::Token::SquaredOpen);
    EXPECT_EQ(lexer.NextToken(), Lexer::Token::SquaredOpen);
    EXPECT_EQ(lexer.PeekToken(), Lexer::Token::Number);
    // Peeking only announces the number. ParseNumber then reads its digits from the same place, so
    // the token after it is the closing bracket.
    EXPECT_EQ(lexer.ParseNumber(), 1.0);
    EXPECT_EQ(lexer.NextToken(), Lexer::Token::SquaredClose);
}

TEST(JsonLexer, ResetStartsOver) {
    Lexer lexer("\n\n\"abc");
    EXPECT_EQ(lexer.PeekToken(), Lexer::Token::String);
    EXPECT_FALSE(lexer.ParseString().has_value());
    EXPECT_FALSE(lexer.success());
    EXPECT_EQ(lexer.lineNumber(), 3);

    lexer.Reset();
    EXPECT_TRUE(lexer.success());
    EXPECT_EQ(lexer.lineNumber(), 1);
    EXPECT_EQ(lexer.index(), 0u);
    EXPECT_EQ(lexer.PeekToken(), Lexer::Token::String);
    // After the reset the white space is passed again, which brings the count from 1 back to 3. A
    // peek therefore moves the line number although it consumes no token.
    EXPECT_EQ(lexer.lineNumber(), 3);
}

// ---------------------------------------------------------------------------------------------------
// The value type.

TEST(JsonValue, AccessorsAnswerFallbacksForOtherKinds) {
    JsonValue v = JsonDecoder::DecodeText(R"({"s":"x","n":2,"b":true,"z":null,"l":[1]})");
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(v["s"].asString(), "x");
    // A number is not made from a string or the reverse; the caller's fallback is returned when
    // the kind differs.
    EXPECT_EQ(v["s"].asNumber(-1), -1);
    EXPECT_EQ(v["n"].asNumber(), 2.0);
    EXPECT_EQ(v["n"].asString("none"), "none");
    EXPECT_TRUE(v["b"].asBool());
    // The true here is the fallback, not a judgement on the list having elements.
    EXPECT_TRUE(v["l"].asBool(true));
    EXPECT_EQ(v["l"].size(), 1u);
    EXPECT_EQ(v["l"][0].asNumber(), 1.0);
    EXPECT_TRUE(v["l"][1].isNull());
    EXPECT_TRUE(v["l"]["k"].isNull());
    // The index operator with a number works on lists; members of a dictionary are reached by
    // position through keyAt and valueAt.
    EXPECT_TRUE(v[0].isNull());
    // The size counts elements or members, so a string has size 0 whatever its length.
    EXPECT_EQ(v["s"].size(), 0u);

    // A key holding null is there; a missing one is not.
    ASSERT_TRUE(v.find("z").has_value());
    EXPECT_TRUE(v.find("z")->isNull());
    EXPECT_FALSE(v.find("missing").has_value());
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_TRUE(v.contains("z"));
    EXPECT_FALSE(v.contains("Z"));
}

TEST(JsonValue, MembersKeepInsertionOrder) {
    JsonValue v = JsonDecoder::DecodeText(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
    std::vector<std::string> keys;
    std::vector<double> values;
    // The second alpha replaces the value 2 by 4 but keeps the key's place between zeta and mid,
    // so three members remain.
    for (const auto& [key, value] : v.members()) {
        keys.emplace_back(key);
        values.push_back(value.asNumber());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(values, (std::vector<double>{1, 4, 3}));
    EXPECT_EQ(v.keyAt(2), "mid");
    EXPECT_EQ(v.valueAt(0).asNumber(), 1.0);
    EXPECT_EQ(v.keyAt(3), "");
}

// Dictionaries above eight members are looked up through a hash index; repeated keys may shrink them
// below that size or to a smaller index.
TEST(JsonValue, LargeDictionariesFindEveryKey) {
    struct Case {
        int unique;
        int repeated;  // members that repeat earlier keys, spread over the text (at most `unique`)
    };
    // Nine members are just above the limit of eight. The pair 5 and 5 reads ten members and keeps
    // five, falling below it; 40 and 30 reads 70 and keeps 40.
    for (const Case c : {Case{9, 0}, Case{200, 0}, Case{9, 3}, Case{5, 5}, Case{40, 30}, Case{1000, 500}}) {
        std::string text = "{";
        for (int i = 0; i < c.unique; ++i) {
            text += "\"country_" + std::to_string(i) + "\":" + std::to_string(i) + ",";
            // Since i / 2 is never above i, the repeated key has already been written and its
            // place does not change. The comma left before the closing bracket is accepted by the
            // decoder.
            if (i < c.repeated) text += "\"country_" + std::to_string(i / 2) + "\":" + std::to_string(-i) + ",";
        }
        text += "}";

        JsonValue v = JsonDecoder::DecodeText(text);
        ASSERT_EQ(v.size(), static_cast<size_t>(c.unique)) << c.unique << "/" << c.repeated;
        for (int i = 0; i < c.unique; ++i) {
            const std::string key = "country_" + std::to_string(i);
            EXPECT_EQ(v.keyAt(static_cast<size_t>(i)), key);
            // The last write wins: the repeat of key k (written by i = 2k and 2k + 1) carries -(2k + 1).
            double expected = i;
            // With three repeats, i = 0 and 1 rewrite key 0 and i = 2 rewrites key 1. Key 0 ends
            // at -1 through this branch, key 1 at -2 through the next, and the others keep their
            // own index.
            if (2 * i + 1 < c.repeated) expected = -(2 * i + 1);
            else if (2 * i < c.repeated) expected = -(2 * i);
            // No member holds 99999, so a key that is not found cannot pass for a right answer.
            ASSERT_EQ(v[key].asNumber(99999), expected) << key << " in " << c.unique << "/" << c.repeated;
        }
        EXPECT_FALSE(v.contains("country_" + std::to_string(c.unique)));
        EXPECT_FALSE(v.contains(""));
    }
}

TEST(JsonValue, APartOutlivesTheTreeItCameFrom) {
    JsonValue list;
    // A view owns nothing: it stays readable after the block only because list still holds the
    // tree.
    std::string_view text;
    {
        JsonValue root = JsonDecoder::DecodeText(R"({"default":{"step":"cir:0,3#re:0,10","l":[1,2]}})");
        list = root["default"]["l"];
        text = root["default"]["step"].asString();
        JsonValue keeper = root["default"];
        // Clearing the root while keeper is alive must leave the shared tree in place.
        root = JsonValue();
        EXPECT_EQ(keeper["step"].asString(), "cir:0,3#re:0,10");
    }
    EXPECT_EQ(list.toJson(), "[1,2]");
    EXPECT_EQ(text, "cir:0,3#re:0,10");  // the same tree, kept alive by `list`

    // The tree does not point into the text it was read from.
    auto source = std::make_unique<std::string>(R"({"promo":"Drum \"Pad\"","plain":"abcdefghijklmnopqrstuvwxyz"})");
    JsonValue promo = JsonDecoder::DecodeText(*source);
    // The source is destroyed before the first read, so both the escaped and the plain string must
    // have been copied into the tree.
    source.reset();
    EXPECT_EQ(promo["promo"].asString(), "Drum \"Pad\"");
    EXPECT_EQ(promo["plain"].asString(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(promo.keyAt(1), "plain");

    double sum = 0;
    // Before C++23 the temporary value is gone when the loop body first runs, so the range
    // returned by elements() has to keep the tree alive itself.
    for (JsonValue element : JsonDecoder::DecodeText("[1,2,3]").elements()) sum += element.asNumber();
    EXPECT_EQ(sum, 6.0);
}

TEST(JsonValue, ToJsonEscapesWhatNeedsIt) {
    JsonValue v = JsonDecoder::DecodeText(R"(["q\"b\\s\u0001\u001f/", 1e300, 0.30000000000000004])");
    // Quotes, backslashes and control characters are escaped, the slash is not. The last number
    // keeps all its digits because a shorter form would read back as another double.
    EXPECT_EQ(v.toJson(), R"(["q\"b\\s\u0001\u001f/",1e+300,0.30000000000000004])");
    // JSON has no notation for infinity.
    EXPECT_EQ(JsonValue(std::numeric_limits<double>::infinity()).toJson(), "null");
}

// ---------------------------------------------------------------------------------------------------
// Remote configuration as it arrives.

TEST(JsonDecoderRemoteConfig, AdConfigurationByCountry) {
    // The line breaks in this literal lie between tokens and are skipped as white space. The
    // compact rules such as cir:0,3#re:0,10 are plain strings at this level and come back
    // unparsed.
    const char* text = R"({"default":{"fullTotalOfday":40,"fullLevelStart":2,"fullDeltatime":30,
 "interval_showfull":"1,5,2;6,1000,1","step_show_full":"cir:0,3#re:0,10",
 "special_con":{"type":0,"data":[{"start":1,"end":3,"delta":2,"full":"cir:10#re:0","gift":"cir:0#re:0"}]}},
 "vn,th":{"fullDeltatime":25,"step_show_full":"cir:0#re:10"},
 "fb_,tiktok":{"fullDeltatime":45,"fullLevelStart":3}})";
    JsonValue root = JsonDecoder::DecodeText(text);
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root.keyAt(0), "default");
    EXPECT_EQ(root["default"]["fullTotalOfday"].asNumber(), 40.0);
    EXPECT_EQ(root["default"]["interval_showfull"].asString(), "1,5,2;6,1000,1");
    // The intermediate values of this chain are temporaries; special keeps its part of the tree
    // readable after they are gone.
    JsonValue special = root["default"]["special_con"]["data"][0];
    EXPECT_EQ(special["full"].asString(), "cir:10#re:0");
    EXPECT_EQ(special["end"].asNumber(), 3.0);
    // A key listing several countries is one key, commas included. Looking up vn alone would not
    // find it here.
    EXPECT_EQ(root["vn,th"]["fullDeltatime"].asNumber(), 25.0);
    EXPECT_EQ(root["fb_,tiktok"]["fullLevelStart"].asNumber(), 3.0);
}

}  // namespace
