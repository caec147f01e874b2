/*
 * Runs tables of strings through the link rules and compares each yes or no with the expected one.
 * One table covers server addresses; the other asks three questions of each text: web link,
 * openable link, package id. The rules are plain functions without state, so the rows are
 * independent.
 */
#include "sdk/core/LinkRules.h"

#include <gtest/gtest.h>

namespace {

namespace links = mygame::sdk::links;

TEST(LinkRules, TrustedServersAreHttpsOrHttpToThisDevice) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://time.example.com/", true},
        {"HTTPS://time.example.com", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.9.1.2/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:80/", true},
        {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.1@example.com/", false},
        {"https://user@example.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com\\@evil/", false},
        {"http://[::1]x/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(links::isTrustedServer(c.url), c.allowed) << c.url;
}

TEST(LinkRules, OpenableLinksAndPackageIds) {
    struct Case {
        const char* text;
        bool web;
        bool openable;
        bool package;
    };
    // Web links are openable too, and market links are openable without being web links, provided
    // something follows the slashes.
    const Case cases[] = {
        {"https://example.com/app", true, true, false},
        {"HTTP://example.com", true, true, false},
        {"market://details?id=com.example.beat", false, true, false},
        {"market://", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"intent://x#Intent;end", false, false, false},
        {"com.example.beat_2", false, false, true},
        {"com.example/beat", false, false, false},
        {"com example", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(links::isWebLink(c.text), c.web) << c.text;
        EXPECT_EQ(links::isOpenableLink(c.text), c.openable) << c.text;
        EXPECT_EQ(links::isPackageId(c.text), c.package) << c.text;
    }
}

}  // namespace
