// The house app-open ad: its record's text form, the popup's close lock and show callback on real time
// with the game paused, what a tap opens, and the static variant's close timer, link and picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/ui/Sprite.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/MyOpenAdsOb.h"
#include "sdk/services/MyOpenAdsStaticCtrl.h"
#include "sdk/services/PopupMyOpenAds.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Tests the house ad from its stored text to what the player sees and opens. The record tests need
// no scene; the popup tests use OpenAdsTest, which ties the device time to the test clock, and
// StaticAdTest adds the static popup on top of it. In both popups initAds() supplies the ad,
// world.advance() moves time past the 3 s close delay, and a tap is judged by the addresses
// Application has recorded. The picture test puts PNG files of different widths in the image
// cache, so the width on screen tells which load won.
MyOpenAdsOb record(int32_t id, std::string link, std::string game) {
    MyOpenAdsOb ob;
    ob.idOb = id;
    ob.linkAds = std::move(link);
    ob.gameId = std::move(game);
    return ob;
}

// ---- The record ----

TEST(MyOpenAdsOb, WritesItsPartsAndReadsThemBack) {
    const struct {
        MyOpenAdsOb ob;
        std::string text;
    } cases[] = {
        {record(7, "abcdefgh", ""), "id:7,link:abcdefgh"},
        {record(-3, "https://cdn.example.com/h.jpg", "com.example.drum"),
         "id:-3,link:https://cdn.example.com/h.jpg,gid:com.example.drum"},
        // A comma or semicolon in a value stays inside its part.
        {record(12, "https://x.example/a?b=1,2;3", "https://x.example/g,1"),
         "id:12,link:https://x.example/a?b=1%2C2%3B3,gid:https://x.example/g%2C1"},
    };
    // The same text serves as the expected output and as the input, so writer and reader are held
    // to one format and cannot drift together.
    for (const auto& c : cases) {
        EXPECT_EQ(c.ob.ToString(), c.text);
        MyOpenAdsOb read;
        ASSERT_TRUE(read.fromString(c.text)) << c.text;
        EXPECT_EQ(read.idOb, c.ob.idOb);
        EXPECT_EQ(read.linkAds, c.ob.linkAds);
        EXPECT_EQ(read.gameId, c.ob.gameId);
    }

    // Unknown parts are ignored, a later prefix wins, the picture is kept.
    MyOpenAdsOb read = record(1, "old", "old.game");
    read.texture = engine::Sprite::makeTexture(2, 2, engine::Color{});
    const auto picture = read.texture;
    ASSERT_TRUE(read.fromString("id:4,other:x,link:first,link:second"));
    EXPECT_EQ(read.idOb, 4);
    EXPECT_EQ(read.linkAds, "second");
    EXPECT_EQ(read.gameId, "old.game");
    EXPECT_EQ(read.texture, picture);
}

TEST(MyOpenAdsOb, RefusedTextsLeaveTheRecordUnchanged) {
    testing_support::TestWorld world;
    // "id:12,link" is exactly 10 characters long and its link part has no colon. In the last text
    // a valid link comes before the bad id 1.5, so the reader must not store the link until the
    // number has been accepted; otherwise "keep-link" would be lost.
    for (const std::string text : {"", "id:12,link", "id:123456789012", "id:x,link:abcdefgh", "id:,link:abcdefgh",
                                   "id:99999999999,link:abc", "link:abcdefgh,id:1.5"}) {
        MyOpenAdsOb ob = record(9, "keep-link", "keep.game");
        EXPECT_FALSE(ob.fromString(text)) << text;
        EXPECT_EQ(ob.idOb, 9) << text;
        EXPECT_EQ(ob.linkAds, "keep-link") << text;
        EXPECT_EQ(ob.gameId, "keep.game") << text;
    }
    EXPECT_TRUE(world.log().contains("MyOpenAdsOb fromString: \"id:x\" is not a 32-bit integer"));
}

// ---- The popup ----

class OpenAdsTest : public ::testing::Test {
protected:
    OpenAdsTest() {
        // The answer is computed at each call, so code that asks Java for the local time follows
        // every advance of the test clock instead of seeing one fixed moment.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        engine::Application::reset();
    }
    ~OpenAdsTest() override { engine::Application::reset(); }

    // A popup built inactive, as the scene holds it until it is shown.
    PopupMyOpenAds& makePopup() {
        engine::GameObject& root = engine::GameObject::create("PopupMyOpenAds");
        PopupMyOpenAds& popup = root.addComponent<PopupMyOpenAds>();
        popup.btClose = &engine::GameObject::create("btClose", &root).addComponent<engine::Button>();
        popup.imgContent = &engine::GameObject::create("imgContent", &root).addComponent<engine::Image>();
        // Turned off last, so that a test's setActive(true) is a real change from hidden to shown;
        // that change is what starts the close lock and the callback.
        root.setActive(false);
        return popup;
    }

    // Declared before java on purpose or not, the order matters: members are destroyed in reverse,
    // so the scripted answer that reads this world's clock goes away first.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
};

TEST_F(OpenAdsTest, TheCloseButtonUnlocksAfterThreeRealSecondsWhileTheGameIsPaused) {
    PopupMyOpenAds& popup = makePopup();
    std::vector<int32_t> heard;
    MyOpenAdsOb ad = record(1, "link", "com.example.drum");
    ad.texture = engine::Sprite::makeTexture(6, 4, engine::Color{});
    popup.initAds(ad, [&](int32_t v) { heard.push_back(v); });
    ASSERT_TRUE(popup.imgContent->sprite());
    EXPECT_EQ(popup.imgContent->sprite()->texture, ad.texture);

    // With the scale at 0 scaled game time stands still, so a lock that counted it would never
    // open. The steps below add up to 2.9 + 0.15 = 3.05 s of real time.
    engine::Time::setTimeScale(0.0f);
    // The second round has no new initAds, which shows that the lock starts afresh with each
    // showing while the callback does not.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        popup.gameObject().setActive(true);
        EXPECT_FALSE(popup.btClose->interactable());
        world.advance(2.9);
        EXPECT_FALSE(popup.btClose->interactable());
        world.advance(0.15);
        EXPECT_TRUE(popup.btClose->interactable());
        popup.onClickClose();
        EXPECT_FALSE(popup.gameObject().activeSelf());
    }
    // One 1 and one 2 for the one initAds: the second showing calls nothing.
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));

    // A showing closed before its 3 s starts the lock again next time.
    popup.initAds(ad, [&](int32_t v) { heard.push_back(v + 10); });
    popup.gameObject().setActive(true);
    // This 1.0 s must not count towards the next showing: 1.0 + 2.5 would already be past 3 s, yet
    // the button is still locked. Only 2.5 + 0.6 = 3.1 s within the second showing opens it.
    world.advance(1.0);
    popup.gameObject().setActive(false);
    popup.gameObject().setActive(true);
    world.advance(2.5);
    EXPECT_FALSE(popup.btClose->interactable());
    world.advance(0.6);
    EXPECT_TRUE(popup.btClose->interactable());
    // The calls are compared after the popup is destroyed, so a late extra call would show too.
    // The 12 arrives although onClickClose() was not used: hiding the object is enough.
    engine::destroy(popup.gameObject());
    world.step();
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 11, 12}));
}

TEST_F(OpenAdsTest, ATapHidesThePopupAndOpensOnlyWebLinksAndPackageIds) {
    // The web scheme is matched without regard to case and the address is opened as written, while
    // a package id is turned into a store link. A ready-made market link is refused here, unlike
    // in the static popup, and the slashes in "com.example/../drum" keep it from passing as a
    // package id.
    const struct {
        const char* gameId;  // nullptr: no record
        const char* opened;  // nullptr: nothing opens
    } cases[] = {
        {"https://games.example.com/drum", "https://games.example.com/drum"},
        {"HTTP://games.example.com/drum", "HTTP://games.example.com/drum"},
        {"com.example.drum_pad2", "market://details?id=com.example.drum_pad2"},
        {"httpx://games.example.com", nullptr},
        {"http:", nullptr},
        {"com.example/../drum", nullptr},
        {"market://details?id=com.example.drum", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameId ? c.gameId : "<no record>");
        engine::Application::reset();
        PopupMyOpenAds& popup = makePopup();
        std::vector<int32_t> heard;
        if (c.gameId) popup.initAds(record(3, "https://unused.example.com/", c.gameId), [&](int32_t v) { heard.push_back(v); });
        popup.gameObject().setActive(true);
        // No time has passed since the showing began, so the tap works while the close button is
        // still locked. The record's linkAds is not opened; the address comes from gameId.
        popup.onclickAds();
        EXPECT_FALSE(popup.gameObject().activeSelf());
        if (c.gameId) {
            EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
        }
        EXPECT_EQ(engine::Application::openedURLs(), c.opened ? Strings{c.opened} : Strings{});
        engine::destroy(popup.gameObject());
        world.step();
    }
}

// ---- The static popup ----

class StaticAdTest : public OpenAdsTest {
protected:
    // This popup stays active from the start, and its close button is a plain object that is
    // hidden or shown, not a button that is locked.
    MyOpenAdsStaticCtrl& makeStatic() {
        engine::GameObject& root = engine::GameObject::create("MyOpenAdsStatic");
        MyOpenAdsStaticCtrl& popup = root.addComponent<MyOpenAdsStaticCtrl>();
        popup.btCclose = &engine::GameObject::create("btClose", &root);
        popup.imgBg = &engine::GameObject::create("imgBg", &root).addComponent<engine::Image>();
        return popup;
    }
    bool closeShown(MyOpenAdsStaticCtrl& popup) { return popup.btCclose->activeSelf(); }
};

TEST_F(StaticAdTest, TheCloseButtonComesAfterThreeRealSecondsOfTheLatestInitAds) {
    engine::Time::setTimeScale(0.0f);
    MyOpenAdsStaticCtrl& popup = makeStatic();
    popup.initAds(true, "", "https://games.example.com/a");
    EXPECT_FALSE(closeShown(popup));
    world.advance(2.0);
    popup.initAds(true, "", "https://games.example.com/b");  // its own 3 s from now
    // Now 3.5 s after the first initAds but only 1.5 s after the second, so a timer left over from
    // the first would already have shown the button. At 1.5 + 1.6 = 3.1 s the second one's own
    // timer has run out.
    world.advance(1.5);
    EXPECT_FALSE(closeShown(popup));
    world.advance(1.6);
    EXPECT_TRUE(closeShown(popup));
    EXPECT_EQ(popup.link(), "https://games.example.com/b");

    // Without `close` it never shows, also when an earlier initAds had asked for it.
    popup.initAds(true, "", "https://games.example.com/c");
    world.advance(1.0);
    // The call before this one still has a timer with about 2 s to go. It has to be dropped, or
    // the button would appear during the 10 s below.
    popup.initAds(false, "", "https://games.example.com/c");
    EXPECT_FALSE(closeShown(popup));
    world.advance(10.0);
    EXPECT_FALSE(closeShown(popup));
}

TEST_F(StaticAdTest, ATapOpensOnlyWebAndStoreLinksAndClosesWhenAsked) {
    const struct {
        bool isClose;
        const char* link;
        bool opens;
    } cases[] = {
        {false, "https://games.example.com/drum", true},
        {true, "market://details?id=com.example.drum", true},
        {true, "javascript:alert(1)", false},
        {false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        engine::Application::reset();
        MyOpenAdsStaticCtrl& popup = makeStatic();
        popup.isClose = c.isClose;
        popup.Show(nullptr, nullptr, true, false);
        popup.initAds(false, "", c.link);
        popup.onClickAds();
        // Closing depends on isClose alone: the javascript link opens nothing, yet that popup
        // still closes.
        EXPECT_EQ(popup.isShowed, !c.isClose);
        EXPECT_EQ(engine::Application::openedURLs(), c.opens ? Strings{c.link} : Strings{});
        engine::destroy(popup.gameObject());
        world.step();
    }
}

// Four bytes per pixel, all set to 200; a 5 by 2 picture takes 40 bytes. Only the width matters to
// the tests, as the mark that tells pictures apart.
std::vector<uint8_t> pngOf(int width, int height) {
    engine::Texture2D texture{width, height, std::vector<uint8_t>(size_t(width * height * 4), 200)};
    return engine::Png::encode(texture).value();
}

// Stores the picture under the name the loader derives from the address, so the load is served
// from disk. With another name the loader would try the loopback address and find no picture. A
// failed ASSERT leaves only this helper, and the calling test runs on.
void cache(const std::string& url, int width) {
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    const auto file = std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) /
                      mygame::sdk::ImageLoader::url2nameData(url, 1);
    ASSERT_TRUE(engine::Files::writeBytes(file, pngOf(width, 2)).ok());
}

TEST_F(StaticAdTest, ThePictureOfTheLatestInitAdsIsShown) {
    auto& loader = engine::GameObject::create("ImageLoader").addComponent<mygame::sdk::ImageLoader>();
    const std::string first = "http://127.0.0.1:9/first.png";
    const std::string second = "http://127.0.0.1:9/second.png";
    cache(first, 5);
    cache(second, 7);
    // Steps at least once before reading isloading, so a load just asked for can begin. The 10 s
    // limit is on the real clock, since the world's own time moves only when stepped, and it keeps
    // a stuck load from hanging the test. The last step gives a finished picture a frame to reach
    // the popup.
    auto idle = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do world.step();
        while ((loader.isloading) && std::chrono::steady_clock::now() < deadline);
        world.step();
    };

    MyOpenAdsStaticCtrl& popup = makeStatic();
    popup.initAds(true, first, "https://games.example.com/");
    idle();
    ASSERT_TRUE(popup.imgBg->sprite());
    EXPECT_EQ(popup.imgBg->sprite()->texture->width, 5);

    // Two loads in a row: only the second one's picture goes up.
    popup.imgBg->setSprite(nullptr);
    popup.initAds(true, first, "https://games.example.com/");
    popup.initAds(true, second, "https://games.example.com/");
    idle();
    ASSERT_TRUE(popup.imgBg->sprite());
    EXPECT_EQ(popup.imgBg->sprite()->texture->width, 7);

    // A replaced load's picture does not stand in for a later one that fails.
    popup.imgBg->setSprite(nullptr);
    popup.initAds(true, first, "https://games.example.com/");
    // Nothing listens on this port, so the load fails. The first address is cached and could still
    // deliver its 5-wide picture, but it belongs to a replaced call, so the image must stay empty.
    popup.initAds(true, "http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::unusedPort()) + "/none.png",
                  "https://games.example.com/");
    idle();
    EXPECT_FALSE(popup.imgBg->sprite());
}

}  // namespace
