// The promoted-game record: its image list and the lookups the promotion widgets make.
#include "sdk/services/PromoGameOb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mygame::sdk::PromoGameOb;
using Strings = std::vector<std::string>;

// One record goes through all the cases in turn, so each call to setImg has to replace what the
// call before it left behind.
TEST(PromoGameOb, SetImgSplitsAtEveryCommaAndKeepsEmptyItems) {
    struct Case {
        std::string icons;
        Strings items;
    };
    // The item count is the comma count plus one: the two adjacent commas in the third case give
    // three items, the middle one empty.
    const std::vector<Case> cases = {
        {"https://a/1.png", {"https://a/1.png"}},
        {"https://a/1.png,https://a/2.png,https://a/3.png", {"https://a/1.png", "https://a/2.png", "https://a/3.png"}},
        {"https://a/1.png,,https://a/3.png", {"https://a/1.png", "", "https://a/3.png"}},
        {",", {"", ""}},
        {"", {""}},
    };
    PromoGameOb ob;
    // Four entries are more than any case produces, so a leftover item would show up in the
    // comparison.
    ob.setImg("https://old/1.png,https://old/2.png,https://old/3.png,https://old/4.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        ob.setImg(c.icons);
        EXPECT_EQ(ob.listImgs, c.items) << "the list is rebuilt, not extended";
        EXPECT_EQ(ob.getImgs(), c.icons);
    }
}

TEST(PromoGameOb, GetImgAnswersEmptyOutsideTheList) {
    PromoGameOb ob;
    ob.setImg("https://a/1.png,https://a/2.png");
    EXPECT_EQ(ob.getImg(0), "https://a/1.png");
    EXPECT_EQ(ob.getImg(1), "https://a/2.png");
    // Two items make 0 and 1 the valid indices; 2 is the first past the end.
    EXPECT_EQ(ob.getImg(2), "");
    EXPECT_EQ(ob.getImg(-1), "");
}

}  // namespace
