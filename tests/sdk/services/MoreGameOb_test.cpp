// The more-games entry's text form: what it writes, what it reads back, and what it refuses.
#include "sdk/services/MoreGameOb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

// Checks the comma-separated text form of MoreGameOb in both directions. entry() builds the filled
// record that the write, round-trip and refusal tests start from, and expectSameFields() compares
// two records field by field. ToString() output is pinned as exact text, then fed to fromString()
// on a blank record. Handwritten texts follow, which fromString() must either refuse as a whole or
// accept while setting just the parts they name.
MoreGameOb entry(std::string link = "") {
    MoreGameOb ob;
    ob.gameName = "Beat Box";
    ob.icon = "https://cdn.example.com/bb/icon.png";
    ob.gameId = "com.example.beatbox";
    ob.playOnClient = 1;
    ob.isStatic = 0;
    ob.playAbleAds = "https://cdn.example.com/bb/play.html";
    ob.linkStore = std::move(link);
    return ob;
}

void expectSameFields(const MoreGameOb& a, const MoreGameOb& b) {
    EXPECT_EQ(a.gameName, b.gameName);
    EXPECT_EQ(a.icon, b.icon);
    EXPECT_EQ(a.gameId, b.gameId);
    EXPECT_EQ(a.playOnClient, b.playOnClient);
    EXPECT_EQ(a.isStatic, b.isStatic);
    EXPECT_EQ(a.playAbleAds, b.playAbleAds);
    EXPECT_EQ(a.linkStore, b.linkStore);
}

TEST(MoreGameOb, WritesSixPartsAndTheLinkOnlyWhenThereIsOne) {
    EXPECT_EQ(entry().ToString(),
              "name:Beat Box,icon:https://cdn.example.com/bb/icon.png,gid:com.example.beatbox,play:1,stic:0,"
              "ads:https://cdn.example.com/bb/play.html");
    EXPECT_EQ(entry("market://details?id=com.example.beatbox").ToString(),
              "name:Beat Box,icon:https://cdn.example.com/bb/icon.png,gid:com.example.beatbox,play:1,stic:0,"
              "ads:https://cdn.example.com/bb/play.html,link:market://details?id=com.example.beatbox");
    EXPECT_EQ(MoreGameOb().ToString(), "name:,icon:,gid:,play:0,stic:0,ads:");
}

TEST(MoreGameOb, EveryValueReadsBackAsItWasWritten) {
    struct Case {
        const char* name;
        MoreGameOb ob;
    };
    std::vector<Case> cases = {{"no link", entry()}, {"with a link", entry("https://example.com/store")},
                               {"all empty", MoreGameOb()}};
    // The link already holds percent sequences, and they must come back as literal text: %2C has
    // to return as %2C, not as a comma. That works only if the writer escapes the percent sign
    // itself along with the separators.
    MoreGameOb tricky = entry("https://example.com/s?a=1,2;b=%2C%3b%25%20");
    tricky.gameName = "Drums, Bass; and more";
    tricky.icon = "%";
    tricky.gameId = "ends with %2";
    tricky.playOnClient = -7;
    tricky.isStatic = 2147483647;
    // Written raw, this value would end the ads part at its first comma: ads would read back empty
    // and the rest would pass for a link part.
    tricky.playAbleAds = ",link:https://elsewhere.example.com";
    cases.push_back({"separators, escapes and prefixes inside values", tricky});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.ob.ToString();
        MoreGameOb read;
        ASSERT_TRUE(read.fromString(text)) << text;
        expectSameFields(read, c.ob);
        EXPECT_EQ(text.find(';'), std::string::npos) << "a value cannot split the stored list";
    }
}

TEST(MoreGameOb, TextsThatAreTooShortOrBadlyFormedAreRefusedAndChangeNothing) {
    testing_support::TestWorld world;  // the refusal's log line
    struct Case {
        const char* name;
        std::string text;
    };
    // Four parts are refused here, while five are enough in the next test. 99999999999 is all
    // digits but above 2147483647, so range matters as well as form.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"exactly 10 characters", "name:a,b,c"},
        {"a name and an icon only", "name:Beat Box,icon:https://cdn.example.com/i.png"},
        {"four parts", "name:Beat Box,icon:x,gid:y,play:1"},
        {"play is not a number", "name:Beat Box,icon:x,gid:y,play:yes,stic:0,ads:z"},
        {"stic beyond 32 bits", "name:Beat Box,icon:x,gid:y,play:1,stic:99999999999,ads:z"},
        {"an empty number", "name:Beat Box,icon:x,gid:y,play:,stic:0,ads:z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record starts filled so that a partial write shows. In the stic case the icon and
        // gid parts are valid and differ from the record's, so a reader that stored parts as it
        // went would leave x and y behind.
        MoreGameOb ob = entry("https://example.com/store");
        EXPECT_FALSE(ob.fromString(c.text));
        expectSameFields(ob, entry("https://example.com/store"));
    }
    EXPECT_TRUE(world.log().contains("MoreGameOb fromString: \"play:yes\" is not a 32-bit integer"));
}

TEST(MoreGameOb, ReadingSetsOnlyThePartsGiven) {
    struct Case {
        const char* name;
        std::string text;
        std::string gameName, gameId, linkStore;
        int32_t playOnClient;
    };
    // In the second case rank:3 and the bare x set nothing and cause no refusal, and " +4 " reads
    // as 4, so spaces around a number and a plus sign are accepted.
    const std::vector<Case> cases = {
        {"five parts are enough", "name:Solo,gid:g1,play:2,stic:1,ads:a", "Solo", "g1", "keep", 2},
        {"unknown parts are ignored", "name:Solo,gid:g1,rank:3,play: +4 ,x,stic:0", "Solo", "g1", "keep", 4},
        {"a later part wins", "name:First,name:Second,gid:g1,play:0,stic:0", "Second", "g1", "keep", 0},
        {"the link part", "name:Solo,gid:g1,play:0,stic:0,link:https://s", "Solo", "g1", "https://s", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoreGameOb ob;
        // Only the last case has a link part, so in the other three this value must survive the
        // read.
        ob.linkStore = "keep";
        ASSERT_TRUE(ob.fromString(c.text));
        EXPECT_EQ(ob.gameName, c.gameName);
        EXPECT_EQ(ob.gameId, c.gameId);
        EXPECT_EQ(ob.linkStore, c.linkStore);
        EXPECT_EQ(ob.playOnClient, c.playOnClient);
    }
}

}  // namespace
