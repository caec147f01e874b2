#include "sdk/core/JsonView.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/JsonDecoder.h"
#include "sdk/core/JsonValue.h"

using MyJson::JsonDecoder;
using MyJson::JsonType;
using MyJson::JsonValue;
using MyJson::JsonView;

namespace {

// Every read of `view` answers what the same read of `value` answers, all the way down: kinds,
// scalars, sizes, positions in and out of range, keys present and missing, and both iterations.
void expectSameReads(const JsonValue& value, JsonView view, const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_EQ(view.type(), value.type());
    EXPECT_EQ(view.asBool(true), value.asBool(true));
    EXPECT_EQ(view.asNumber(-1.5), value.asNumber(-1.5));
    EXPECT_EQ(view.isSinglePrecision(), value.isSinglePrecision());
    EXPECT_EQ(view.asString("none"), value.asString("none"));
    ASSERT_EQ(view.size(), value.size());
    EXPECT_EQ(view.empty(), value.empty());
    EXPECT_TRUE(view[view.size()].isNull());
    EXPECT_TRUE(view["no such key"].isNull());
    EXPECT_FALSE(view.find("no such key").has_value());
    EXPECT_FALSE(view.contains("no such key"));
    EXPECT_EQ(view.keyAt(view.size()), "");
    EXPECT_TRUE(view.valueAt(view.size()).isNull());

    std::size_t steps = 0;
    for (JsonView element : view.elements()) {
        expectSameReads(value[steps], element, path + "[" + std::to_string(steps) + "]");
        expectSameReads(value[steps], view[steps], path + "[" + std::to_string(steps) + "] by index");
        ++steps;
    }
    EXPECT_EQ(steps, value.isList() ? value.size() : 0u);

    steps = 0;
    for (const auto& [key, member] : view.members()) {
        EXPECT_EQ(key, value.keyAt(steps));
        EXPECT_EQ(view.keyAt(steps), key);
        expectSameReads(value.valueAt(steps), member, path + "." + std::string(key));
        expectSameReads(value.valueAt(steps), view.valueAt(steps), path + ".at" + std::to_string(steps));
        // The lookup by key finds this very member (a later repeated key replaced it in place).
        EXPECT_TRUE(view.contains(key));
        ASSERT_TRUE(view.find(key).has_value());
        expectSameReads(value[key], *view.find(key), path + "." + std::string(key) + " found");
        expectSameReads(value[key], view[key], path + "." + std::string(key) + " looked up");
        ++steps;
    }
    EXPECT_EQ(steps, value.isDictionary() ? value.size() : 0u);
}

std::string bigDictionary() {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":[" + std::to_string(i) + ",{\"x\":\"\\u00e9\"}],";
    return text + "\"k3\":\"again\"}";
}

TEST(JsonView, ReadsWhatTheValueReads) {
    const std::vector<std::string> texts = {
        "null", "true", "-2.5", "\"caf\\u00e9 \\ud83c\\udfb5\"", "[]", "{}", "[1,[2,[3,[]]],{\"a\":{}}]",
        R"({"a":1,"b":[true,false,null],"c":{"d":"e","a":2},"a":3})", bigDictionary(),
        R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8})",  // at the index limit
        R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9})"};
    for (const std::string& text : texts) {
        const JsonValue root = JsonDecoder::DecodeText(text);
        ASSERT_TRUE(!root.isNull() || text == "null") << text;
        expectSameReads(root, root.view(), text);
    }
    JsonDecoder floats;
    floats.parseNumbersAsFloat = true;
    const JsonValue singles = floats.Decode("[0.1,{\"f\":1e-3}]");
    expectSameReads(singles, singles.view(), "floats");
}

TEST(JsonView, OfValuesMadeAloneAndOfNothing) {
    const JsonValue made(true);
    expectSameReads(made, made.view(), "made");
    const JsonValue none;
    expectSameReads(none, none.view(), "none");
    const JsonView empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.elements().begin(), empty.elements().end());
    EXPECT_EQ(empty.members().begin(), empty.members().end());
    // A list viewed as a dictionary, and the other way round, reads as empty.
    const JsonValue list = JsonDecoder::DecodeText("[1,2]");
    EXPECT_EQ(list.view().members().begin(), list.view().members().end());
    EXPECT_TRUE(list.view()["0"].isNull());
}

// A child value keeps the tree alive; a view taken from it reads the tree after the root is gone.
TEST(JsonView, OfAChildOutlivingItsRoot) {
    JsonValue child = JsonDecoder::DecodeText(R"({"a":{"b":["x\ty",2]}})")["a"];
    const JsonView view = child.view();
    EXPECT_EQ(view["b"][0].asString(), "x\ty");
    EXPECT_EQ(view["b"][1].asNumber(), 2.0);
}

}  // namespace
