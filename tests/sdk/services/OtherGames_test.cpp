// The list of other games (items copied from the template, filled from the list pick, hidden when there
// is nothing to show) and the rotating button (90 s rotation from the device clock, shown only from the
// image cache, the stand-in after an unreadable icon is the game kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/ListOtherGame.h"
#include "sdk/services/PromoGame.h"
#include "sdk/services/WrapperBtOtherGame.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::ImageLoader;
using mygame::sdk::PromoGame;

std::string pkg(int i) { return "com.example.g" + std::to_string(i); }
std::string icon(int i) { return "https://cdn.example.com/g" + std::to_string(i) + ".png"; }
// An address no test may fetch from the network: the loopback discard port refuses it at once.
std::string uncachedIcon(int i) { return "http://127.0.0.1:9/g" + std::to_string(i) + ".png"; }

std::filesystem::path cacheFile(const std::string& address) {
    return std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) / ImageLoader::url2nameData(address, 1);
}

// A cached icon whose first byte tells the game.
void cache(const std::string& address, int game) {
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    engine::Texture2D texture;
    texture.width = texture.height = 2;
    texture.rgba.assign(16, 255);
    texture.rgba[0] = static_cast<uint8_t>(100 + game);
    ASSERT_TRUE(engine::Png::write(texture, cacheFile(address)));
}

std::string listOf(const std::vector<std::string>& icons) {
    std::string out = R"({"games":[)";
    for (size_t i = 0; i < icons.size(); ++i)
        out += std::string(i ? "," : "") + R"({"name":"Game )" + std::to_string(i) + R"(","pkg":")" + pkg(int(i)) +
               R"(","appid":"id)" + std::to_string(i) + R"(","icon":")" + icons[i] + R"(","link":"","des":"d"})";
    return out + "]}";
}

class OtherGamesTest : public ::testing::Test {
protected:
    OtherGamesTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        engine::GameObject::create("ImageLoader").addComponent<ImageLoader>();
        engine::GameObject::create("FIRhelper").addComponent<mygame::sdk::FIRhelper>();
    }

    void storeGames(int count, const std::vector<int>& notCached = {}) {
        std::vector<std::string> icons;
        for (int i = 0; i < count; ++i) {
            const bool cached = std::find(notCached.begin(), notCached.end(), i) == notCached.end();
            icons.push_back(cached ? icon(i) : uncachedIcon(i));
            if (cached) cache(icon(i), i);
        }
        mygame::sdk::PlayerPrefsBase::Instance().setString("cf_game_promo", listOf(icons));
    }

    // An item as the scenes make it: a button, a frame child and the icon image on the frame's child.
    PromoGame& item(engine::RectTransform& parent) {
        engine::RectTransform& rect = engine::RectTransform::create("Item", &parent);
        rect.setAnchoredPosition({40.0f, -10.0f});
        rect.gameObject().addComponent<engine::Button>();
        engine::RectTransform& frame = engine::RectTransform::create("Frame", &rect);
        engine::RectTransform& iconRect = engine::RectTransform::create("Icon", &frame);
        auto& image = iconRect.gameObject().addComponent<engine::Image>();
        engine::RectTransform::create("Badge", &rect);
        auto& promo = rect.gameObject().addComponent<PromoGame>();
        promo.uiImg = &image;
        return promo;
    }

    // The game on view, by its icon's mark; -1 when the button is hidden or shows none.
    static int shownGame(const PromoGame& button) {
        if (!button.gameObject().activeInHierarchy() || !button.uiImg->sprite() || !button.uiImg->sprite()->texture) return -1;
        return button.uiImg->sprite()->texture->rgba[0] - 100;
    }

    void settle() { world.stepFrames(8, 0.001); }

    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::ScriptedJava java;
};

TEST_F(OtherGamesTest, TheListFillsItsCopiesFromTheListPickAndHidesWhatHasNoGame) {
    storeGames(2);
    engine::RectTransform& container = engine::RectTransform::create("List");
    PromoGame& pref = item(container);
    engine::GameObject& host = engine::GameObject::create("ListHost");
    host.setActive(false);
    auto& list = host.addComponent<ListOtherGame>();
    list.obList = &container.gameObject();
    list.obPref = &pref;
    list.spGameDef = engine::Sprite::solid("def", 4, 4);
    list.numOfItem = 3;
    host.setActive(true);

    ASSERT_EQ(list.listGames.size(), 3u);
    ASSERT_EQ(container.gameObject().children().size(), 3u);
    for (const auto& entry : list.listGames) {
        PromoGame& game = *entry.get();
        EXPECT_EQ(game.gameObject().parent(), &container.gameObject());
        EXPECT_EQ(engine::RectTransform::of(game.gameObject())->anchoredPosition(), engine::Vector2(40.0f, -10.0f));
        const engine::RectTransform& frame = *engine::RectTransform::of(*game.gameObject().children()[0]);
        EXPECT_EQ(frame.anchorMin(), engine::Vector2(0.06875f, 0.09375f));
        EXPECT_EQ(frame.anchorMax(), engine::Vector2(0.93125f, 0.93125f));
        EXPECT_EQ(game.uiImg->sprite(), list.spGameDef);
        EXPECT_EQ(&game.uiImg->gameObject(), game.gameObject().children()[0]->children()[0]) << "its own image";
    }

    settle();
    PromoGame& first = *list.listGames[0].get();
    PromoGame& second = *list.listGames[1].get();
    EXPECT_TRUE(container.gameObject().activeSelf());
    EXPECT_EQ(shownGame(first), 0);
    EXPECT_EQ(shownGame(second), 1);
    EXPECT_FALSE(list.listGames[2]->gameObject().activeSelf()) << "two games for three items";
    // A copy's button opens the copy's game.
    engine::Application::reset();
    ASSERT_TRUE(second.uiBt->press());
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"market://details?id=" + pkg(1)});

    // Later enables fill again; with no list the container is hidden.
    mygame::sdk::PlayerPrefsBase::Instance().setString("cf_game_promo", "");
    host.setActive(false);
    host.setActive(true);
    EXPECT_FALSE(container.gameObject().activeSelf());
}

TEST_F(OtherGamesTest, TheRotatingButtonMovesOnAfterNinetySecondsAndKeepsItsGameWithoutANextOne) {
    storeGames(2);
    engine::RectTransform& rect = engine::RectTransform::create("Holder");
    PromoGame& button = item(rect);
    engine::GameObject& host = engine::GameObject::create("Wrapper");
    auto& wrapper = host.addComponent<WrapperBtOtherGame>();
    wrapper.gameOther = &button;
    settle();
    EXPECT_EQ(shownGame(button), 0);
    ASSERT_TRUE(wrapper.gameProCurr);
    EXPECT_EQ(wrapper.gameProCurr->pkg, pkg(0));

    auto reEnableAfter = [&](int64_t millis) {
        world.clock().advanceMillis(millis);
        host.setActive(false);
        host.setActive(true);
        settle();
        return shownGame(button);
    };
    EXPECT_EQ(reEnableAfter(89'000), 0) << "89 s: the same game";
    EXPECT_EQ(reEnableAfter(1'000), 1) << "90 s: the next one";
    EXPECT_EQ(reEnableAfter(89'000), 1);

    // Every other game clicked: no next game, the last one stays.
    mygame::sdk::PlayerPrefsBase::Instance().setString(
        "mem_game_promo_click", ";" + pkg(0) + "," + std::to_string(world.clock().utcMillis()) + ";" + pkg(1) + "," +
                                    std::to_string(world.clock().utcMillis()));
    EXPECT_EQ(reEnableAfter(90'000), 1);
    EXPECT_EQ(wrapper.gameProCurr->pkg, pkg(1));
}

TEST_F(OtherGamesTest, TheRotatingButtonShowsOnlyCachedIconsAndKeepsTheStandInItShows) {
    // The picked game's icon is in the cache but cannot be read: a game with a readable icon stands in.
    storeGames(3);
    ASSERT_TRUE(engine::Files::writeText(cacheFile(icon(0)), "not an image"));
    engine::RectTransform& rect = engine::RectTransform::create("Holder");
    PromoGame& button = item(rect);
    engine::GameObject& host = engine::GameObject::create("Wrapper");
    auto& wrapper = host.addComponent<WrapperBtOtherGame>();
    wrapper.gameOther = &button;
    settle();
    EXPECT_EQ(shownGame(button), 1);
    ASSERT_TRUE(wrapper.gameProCurr);
    EXPECT_EQ(wrapper.gameProCurr->pkg, pkg(1));
    EXPECT_EQ(button.gameOb, wrapper.gameProCurr) << "the icon and the click are the same game's";
    engine::Application::reset();
    ASSERT_TRUE(button.uiBt->press());
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"market://details?id=" + pkg(1)});

    // Within the 90 s the game shown is the one kept.
    world.clock().advanceMillis(10'000);
    host.setActive(false);
    host.setActive(true);
    settle();
    EXPECT_EQ(shownGame(button), 1);
}

TEST_F(OtherGamesTest, AnIconMissingFromTheCacheKeepsTheButtonHiddenUntilALaterEnable) {
    storeGames(2, {0});
    engine::RectTransform& rect = engine::RectTransform::create("Holder");
    PromoGame& button = item(rect);
    engine::GameObject& host = engine::GameObject::create("Wrapper");
    auto& wrapper = host.addComponent<WrapperBtOtherGame>();
    wrapper.gameOther = &button;
    settle();
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_EQ(wrapper.gameProCurr, nullptr);

    // The icon has reached the cache meanwhile: the next enable shows the game that was picked.
    cache(uncachedIcon(0), 0);
    world.clock().advanceMillis(5'000);
    host.setActive(false);
    host.setActive(true);
    settle();
    EXPECT_EQ(shownGame(button), 0);
    EXPECT_EQ(wrapper.gameProCurr->pkg, pkg(0));

    // No promoted game at all: the button stays hidden.
    mygame::sdk::PlayerPrefsBase::Instance().setString("cf_game_promo", "");
    WrapperBtOtherGame& fresh = engine::GameObject::create("Fresh").addComponent<WrapperBtOtherGame>();
    PromoGame& other = item(rect);
    fresh.gameOther = &other;
    mygame::sdk::FIRhelper::Instance()->gamePromoCurr.reset();
    settle();
    EXPECT_FALSE(other.gameObject().activeSelf());
}

}  // namespace
