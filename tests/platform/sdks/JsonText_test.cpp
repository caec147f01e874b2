/*
 * Checks the JSON reader that splits one object or array into its direct members and gives each a
 * kind and a text. Strings come back unescaped, other values as they stand in the source, and
 * nested objects and arrays stay whole. A refused text yields an error that names an offset. The
 * tests go from accepted and refused texts to a round trip through the engine's JsonWriter, and
 * end with a count of key comparisons that keeps large objects cheap to read.
 */
#include "platform/sdks/common/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/JsonWriter.h"

namespace {

using vendor::json::Kind;

// A text to read and the members expected from it, in the order the reader must return them.
struct ObjectCase {
    const char* text;
    std::vector<std::pair<std::string, std::string>> members;  // key, text
};

TEST(VendorJsonTextTest, ReadsMembersAsTexts) {
    const ObjectCase cases[] = {
        {"{}", {}},
        {" {\"a\":\"x\"} \n", {{"a", "x"}}},
        {R"({"s":"a\"b\\c\u00e9\ud83d\ude00","n":-1.5e3,"t":true,"z":null})",
         {{"s", "a\"b\\c\xc3\xa9\xf0\x9f\x98\x80"}, {"n", "-1.5e3"}, {"t", "true"}, {"z", "null"}}},
        {R"({"o":{"k":[1, {"x":"}"}]},"l":[]})", {{"o", R"({"k":[1, {"x":"}"}]})"}, {"l", "[]"}}},
        {R"({"a":"1","b":"2","a":"3"})", {{"a", "3"}, {"b", "2"}}},  // a repeated key keeps its place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto members = vendor::json::readObject(c.text);
        ASSERT_TRUE(members.ok()) << members.error();
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& m : *members) got.emplace_back(m.key, m.text);
        EXPECT_EQ(got, c.members);
    }
    // The text alone cannot tell the string "null" from the value null, so the kind is checked for
    // each of the six sorts of value.
    auto kinds = vendor::json::readObject(R"({"a":"","b":0,"c":false,"d":null,"e":{},"f":[]})");
    ASSERT_TRUE(kinds.ok());
    std::vector<Kind> got;
    for (const auto& m : *kinds) got.push_back(m.kind);
    EXPECT_EQ(got, (std::vector<Kind>{Kind::String, Kind::Number, Kind::Bool, Kind::Null, Kind::Object, Kind::Array}));
}

TEST(VendorJsonTextTest, RefusesAnythingButOneWellFormedObject) {
    // Some of these are taken by lenient readers: a leading zero, a point without digits, a
    // trailing comma, an unquoted key, half of a surrogate pair, and a real tab character inside a
    // string.
    const char* bad[] = {
        "", "[]", "\"text\"", "{", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{\"a\":1} x", "{\"a\":01}", "{\"a\":1.}",
        "{\"a\":tru}", "{a:1}", "{\"a\":\"\\x\"}", "{\"a\":\"\\ud800\"}", "{\"a\":\"tab\there\"}", "{\"a\":[1,]}",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        auto members = vendor::json::readObject(text);
        EXPECT_FALSE(members.ok());
        EXPECT_NE(members.error().find("offset"), std::string::npos);
    }
    // The 300 nested arrays are well formed and properly closed, so the depth alone is the reason
    // for the refusal.
    std::string deep = "{\"a\":";
    for (int i = 0; i < 300; ++i) deep += "[";
    for (int i = 0; i < 300; ++i) deep += "]";
    deep += "}";
    EXPECT_FALSE(vendor::json::readObject(deep).ok());
}

TEST(VendorJsonTextTest, ReadsTheElementsOfAnArrayInOrder) {
    auto elements = vendor::json::readArray(R"( [ "a\"b", 2.5, {"k":[1]}, [], null, false ] )");
    ASSERT_TRUE(elements.ok()) << elements.error();
    std::vector<std::pair<Kind, std::string>> got;
    for (const auto& e : *elements) got.emplace_back(e.kind, e.text);
    EXPECT_EQ(got, (std::vector<std::pair<Kind, std::string>>{{Kind::String, "a\"b"}, {Kind::Number, "2.5"},
                                                              {Kind::Object, R"({"k":[1]})"}, {Kind::Array, "[]"},
                                                              {Kind::Null, "null"}, {Kind::Bool, "false"}}));
    ASSERT_TRUE(vendor::json::readArray("[]").ok());
    EXPECT_TRUE(vendor::json::readArray("[]")->empty());
    // An object is refused here although it is valid JSON, just as readObject refuses "[]".
    for (const char* bad : {"", "{}", "[1,]", "[1 2]", "[1] x", "[\"a]"}) {
        SCOPED_TRACE(bad);
        auto read = vendor::json::readArray(bad);
        EXPECT_FALSE(read.ok());
        EXPECT_NE(read.error().find("offset"), std::string::npos);
    }
}

TEST(VendorJsonTextTest, ReadsBackWhatTheJsonWriterWrites) {
    // Holds a backslash followed by the letter n right before a real newline, which a careless
    // escape would mix up, along with a quote, a tab, a control character and a two-byte letter.
    const std::string awkward = std::string("q\"b\\n\nt\tc") + '\x01' + "\xc3\xa9";
    auto back = vendor::json::readObject(
        engine::JsonWriter().beginObject().member("k", awkward).member("n", 0.1).endObject().text());
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].text, awkward);
    // The writer must give the short form of the double, not the long row of digits of its exact
    // binary value.
    EXPECT_EQ((*back)[1].text, "0.1");
}

// A large object costs work in proportion to its members: repeated keys are found through an index, not
// by comparing each member's name with every earlier one (which made 160,000 members take 21 s).
TEST(VendorJsonTextTest, LargeObjectsReadInWorkProportionalToTheirMembers) {
    constexpr size_t kMembers = 200000;
    std::string text = "{";
    for (size_t i = 0; i < kMembers; ++i) text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Every tenth key again at the end: each keeps its first place and takes the later value.
    for (size_t i = 0; i < kMembers; i += 10) text += "\"key_" + std::to_string(i) + "\":\"again\",";
    // Both loops leave a comma after each member, and the last one is overwritten by the closing
    // brace.
    text.back() = '}';

    vendor::json::ReadCounters counters;
    auto members = vendor::json::readObject(text, &counters);
    ASSERT_TRUE(members.ok()) << members.error();
    // The text holds 200,000 keys and 20,000 repeats, and the repeats must not add members.
    ASSERT_EQ(members->size(), kMembers);
    // Indexes 0 and 10 were repeated and must carry the later value and its kind; 1, 12345 and
    // 199999 were not and keep their numbers.
    for (size_t i : {size_t{0}, size_t{1}, size_t{10}, size_t{12345}, kMembers - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*members)[i].key, "key_" + std::to_string(i));
        EXPECT_EQ((*members)[i].text, i % 10 == 0 ? "again" : std::to_string(i));
        EXPECT_EQ((*members)[i].kind, i % 10 == 0 ? Kind::String : Kind::Number);
    }
    // A scan would make about 2 * 10^10 comparisons here; an index makes about one per repeated key.
    EXPECT_LT(counters.keyComparisons, 2 * kMembers);
}

}  // namespace
