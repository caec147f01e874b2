// The app's link opening: which links are opened and which are refused.
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Application;

// The scheme decides, whatever its letter case, and it must start the text: a leading space, a
// leading digit or a missing scheme is refused.
TEST(Application, OpensOnlyWebAndStoreLinks) {
    testing_support::TestWorld world;
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/news", true},
        {"http://example.com", true},
        {"market://details?id=com.example.other", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"Market://details?id=x", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"fb://page/1234567", false},
        {"data:text/html,<b>x</b>", false},
        {"example.com/news", false},
        {"://example.com", false},
        {" https://example.com", false},
        {"1http://example.com", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Counted anew for each row, so the check is on the difference: one warning for a refused
        // link, none for an opened one.
        const size_t warnings = world.log().count(engine::LogLevel::Warning);
        Application::openURL(c.url);
        if (c.opened) expected.push_back(c.url);
        EXPECT_EQ(Application::openedURLs(), expected);
        EXPECT_EQ(world.log().count(engine::LogLevel::Warning), warnings + (c.opened ? 0 : 1));
    }
    EXPECT_TRUE(world.log().contains("Application.OpenURL: 'javascript:alert(1)' is not opened"));
}

}  // namespace
