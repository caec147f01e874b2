// Special show conditions: the remote object, the condition reader and writer, and the stored list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/config/ObjectAdsCf.h"
#include "sdk/config/SpecialConditionShow.h"
#include "sdk/core/JsonDecoder.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::ObjectAdsCf;
using mygame::sdk::SpecialConditionFormatError;
using mygame::sdk::SpecialConditionShow;
using MyJson::JsonDecoder;

// Arguments follow the key order of the written object (start, end, delta, full, gift), so an
// expected condition can be read side by side with its JSON.
SpecialConditionShow condition(int32_t start, int32_t end, int32_t delta, std::string full, std::string gift) {
    SpecialConditionShow c;
    c.startCon = start;
    c.endCon = end;
    c.deltal4Show = delta;
    c.stepFull = std::move(full);
    c.stepGift = std::move(gift);
    return c;
}

// A record that already holds one condition, type 5 and a stored list.
ObjectAdsCf recordWithConditions() {
    // The fields are set directly, with no parse, so these tests do not depend on a reader to get
    // their starting point. Text and list describe the same condition, 0 to 9 with delta 1, and
    // both differ from every test input, so a leftover value is easy to tell from a newly read
    // one.
    ObjectAdsCf cf("default", "");
    cf.specialType = 5;
    cf.specialData = R"([{"start":0,"end":9,"delta":1}])";
    cf.listSpecialShow = {condition(0, 9, 1, "", "")};
    return cf;
}

TEST(SpecialCondition, RemoteObjectSetsTypeConditionsAndStoredText) {
    testing_support::TestWorld world;
    ObjectAdsCf cf = recordWithConditions();
    cf.parSerSpecial(JsonDecoder::DecodeText(
        R"({"type":2,"data":[{"start":1,"end":3,"delta":2,"full":"cir:3#re:0"}]})"));
    EXPECT_EQ(cf.specialType, 2);
    ASSERT_EQ(cf.listSpecialShow.size(), 1u);
    EXPECT_EQ(cf.listSpecialShow[0], condition(1, 3, 2, "cir:3#re:0", ""));
    // Only the array under "data" is stored, without the surrounding object or its type. The
    // condition has no gift text, so that key is absent from the stored text too.
    EXPECT_EQ(cf.specialData, R"([{"start":1,"end":3,"delta":2,"full":"cir:3#re:0"}])");
}

TEST(SpecialCondition, RemoteObjectWithoutConditionsClearsTheListAndKeepsTheStoredText) {
    struct Case {
        const char* json;
        int32_t type;
    } const cases[] = {
        {R"({"type":1})", 1},
        {R"({"type":1,"data":[]})", 1},
        {R"({"data":[]})", 0},  // a missing type reads as 0
        {"{}", 5},              // an empty object stops before the type
        {"null", 5},
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ObjectAdsCf cf = recordWithConditions();
        // The text is compared with its own earlier value because clearing the list must not touch
        // it. After these inputs the list and the stored text therefore no longer agree.
        const std::string before = cf.specialData;
        // For "{}" and "null" the list ends up empty while type 5 survives, so the clearing cannot
        // depend on the type having been read.
        cf.parSerSpecial(JsonDecoder::DecodeText(c.json));
        EXPECT_TRUE(cf.listSpecialShow.empty());
        EXPECT_EQ(cf.specialType, c.type);
        EXPECT_EQ(cf.specialData, before);
    }
}

// Each text is well-formed JSON, so the exception is about shape: "data" as an object or a string,
// a number among the conditions, a type given as text, a type beyond the int32 range, and an array
// at the root. The third case matters most: its first condition is good, yet it must not show up
// in the record, so nothing may be stored until the whole array has been checked.
TEST(SpecialCondition, RemoteObjectOfTheWrongShapeRaisesAndChangesNothing) {
    const char* cases[] = {
        R"({"type":2,"data":{"start":1}})",
        R"({"type":2,"data":"[]"})",
        R"({"type":2,"data":[{"start":1,"end":3},7]})",
        R"({"type":"2","data":[]})",
        R"({"type":1e12})",
        R"([{"start":1}])",
    };
    testing_support::TestWorld world;
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        ObjectAdsCf cf = recordWithConditions();
        EXPECT_THROW(cf.parSerSpecial(JsonDecoder::DecodeText(json)), SpecialConditionFormatError);
        EXPECT_EQ(cf.specialType, 5);
        // The element type is deduced from the single condition in braces, which makes this a
        // one-element vector of SpecialConditionShow.
        EXPECT_EQ(cf.listSpecialShow, std::vector{condition(0, 9, 1, "", "")});
        EXPECT_EQ(cf.specialData, R"([{"start":0,"end":9,"delta":1}])");
    }
}

// Members are taken in the fixed order start, end, delta, full, gift, whatever their order in the
// JSON. With "end":"x" the start of 1 is kept, but the valid delta of 4 is never reached and stays
// 0. An absent member is no error and leaves its default, while a member that is present as null
// counts as bad. The constructor logs the failure instead of throwing, so the caller gets a partly
// filled condition.
TEST(SpecialCondition, ReaderTakesPresentMembersAndStopsAtTheFirstBadOne) {
    struct Case {
        const char* json;
        SpecialConditionShow expected;
        bool errorLogged;
    } const cases[] = {
        {R"({"start":1,"end":3,"delta":2,"full":"cir:3","gift":"re:0"})", condition(1, 3, 2, "cir:3", "re:0"), false},
        {R"({"end":4})", condition(0, 4, 0, "", ""), false},
        {R"({"delta":2.6,"start":-1})", condition(-1, 0, 3, "", ""), false},  // numbers round to the nearest
        {R"({"start":1,"end":"x","delta":4})", condition(1, 0, 0, "", ""), true},
        {R"({"start":1,"end":2,"full":5,"gift":"cir:3"})", condition(1, 2, 0, "", ""), true},
        {R"({"start":1,"end":2,"full":"cir:9","gift":null})", condition(1, 2, 0, "cir:9", ""), true},
        {"null", condition(0, 0, 0, "", ""), true},
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The check below searches the whole log, so a line left by an earlier case would hide a
        // missing one or look like a false error.
        world.log().clear();
        EXPECT_EQ(SpecialConditionShow(JsonDecoder::DecodeText(c.json)), c.expected);
        EXPECT_EQ(world.log().contains("mysdk: fromStringData ex="), c.errorLogged);
    }
}

// A text is written from 4 characters up: "re:" has 3 and is dropped, "cir:" has 4 and stays. The
// last case has a quote, a backslash and a newline, which must leave as the two-character escapes
// shown in the raw string.
TEST(SpecialCondition, WriterOmitsShortTextsAndEscapesTheRest) {
    struct Case {
        SpecialConditionShow c;
        const char* json;
    } const cases[] = {
        {condition(1, 3, 2, "cir:3#re:0", ""), R"({"start":1,"end":3,"delta":2,"full":"cir:3#re:0"})"},
        {condition(0, 0, 0, "", "cir:3#re:0"), R"({"start":0,"end":0,"delta":0,"gift":"cir:3#re:0"})"},
        {condition(-1, 7, 0, "re:", "cir:"), R"({"start":-1,"end":7,"delta":0,"gift":"cir:"})"},
        {condition(1, 2, 3, "a\"b\\c\n", "x"), R"({"start":1,"end":2,"delta":3,"full":"a\"b\\c\n"})"},
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.c.toJsonOb(), c.json);
        // Whatever the texts hold, the written object reads back as the same condition (short texts
        // come back empty, as they were not written).
        SpecialConditionShow back(JsonDecoder::DecodeText(c.c.toJsonOb()));
        SpecialConditionShow expected = c.c;
        // Applies the writer's length limit to the expected value, since a dropped text cannot
        // come back.
        if (expected.stepFull.size() < 4) expected.stepFull.clear();
        if (expected.stepGift.size() < 4) expected.stepGift.clear();
        EXPECT_EQ(back, expected);
    }
}

TEST(SpecialCondition, StoredListReadsBackAndBadTextsLeaveNoConditions) {
    testing_support::TestWorld world;
    // Written by the remote reader with texts that need escaping, read back from the stored text.
    ObjectAdsCf remote("default", "");
    // The null element is accepted here, unlike a number, and takes up a place in the list, which
    // is why three conditions are expected below. The gift text contains quotes, so the stored
    // text is only readable if they were escaped.
    remote.parSerSpecial(JsonDecoder::DecodeText(
        R"({"type":1,"data":[{"start":1,"end":3,"gift":"cir:\"9\"#re:0"},null,{"start":4,"end":8,"delta":2}]})"));
    ObjectAdsCf stored("default", "");
    // Only the text is handed over, so the second record has to rebuild its conditions from it
    // alone.
    stored.specialData = remote.specialData;
    stored.parSerSpecialStep(stored.specialData);
    EXPECT_EQ(stored.listSpecialShow, remote.listSpecialShow);
    // Stops the test before the index below could run past a short list.
    ASSERT_EQ(stored.listSpecialShow.size(), 3u);
    EXPECT_EQ(stored.listSpecialShow[0].stepGift, "cir:\"9\"#re:0");

    // Texts under 4 characters are ignored and leave the current list as it was. From 4 characters
    // on the old list is lost, even when reading fails: the good first condition of the last case
    // is not kept either. The text "null" empties the list without counting as an error.
    struct Case {
        const char* text;
        bool kept;        // the current list stays
        bool errorLogged; // "mysdk: parSerSpecialStep ex="
    } const cases[] = {
        {"", true, false},
        {"[1]", true, false},  // under 4 characters
        {"null", false, false},
        {R"([{"start":1)", false, true},
        {R"([{"start":1,"end":2,"delta":0,"full":"cir:"3"}])", false, true},  // an unescaped quote
        {R"({"start":1})", false, true},
        {R"([{"start":1},2])", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.log().clear();
        ObjectAdsCf cf = recordWithConditions();
        // Unlike parSerSpecial, which throws on a wrong shape, this reader turns a failure into a
        // log line.
        EXPECT_NO_THROW(cf.parSerSpecialStep(c.text));
        if (c.kept)
            EXPECT_EQ(cf.listSpecialShow, std::vector{condition(0, 9, 1, "", "")});
        else
            EXPECT_TRUE(cf.listSpecialShow.empty());
        EXPECT_EQ(world.log().contains("mysdk: parSerSpecialStep ex="), c.errorLogged);
    }
}

}  // namespace
