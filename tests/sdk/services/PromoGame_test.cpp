// The promoted-game button: its frame animation and a show that interrupts it, the impressions, what it
// lets go of when destroyed (the shared record's addresses and another widget's frames stay), and the
// links and package ids its click refuses.
#include "sdk/services/PromoGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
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
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::ImageLoader;
using mygame::sdk::PromoGame;
using mygame::sdk::PromoGameOb;

std::string url(int i) { return "https://cdn.example.com/f" + std::to_string(i) + ".png"; }

// A cached picture whose first byte is `mark`, so a test can tell the frames apart.
void cache(const std::string& address, uint8_t mark) {
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    engine::Texture2D texture;
    texture.width = 2;
    texture.height = 2;
    texture.rgba.assign(16, 255);
    texture.rgba[0] = mark;
    ASSERT_TRUE(engine::Png::write(texture, std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) /
                                                ImageLoader::url2nameData(address, 1)));
}

std::shared_ptr<PromoGameOb> gameOf(const std::vector<int>& frames, std::string pkg = "com.example.g",
                                    std::string link = "") {
    auto game = std::make_shared<PromoGameOb>();
    game->name = "G";
    game->pkg = std::move(pkg);
    game->appid = "id." + game->pkg;
    game->link = std::move(link);
    std::string icons;
    for (int f : frames) icons += (icons.empty() ? "" : ",") + url(f);
    game->setImg(icons);
    return game;
}

class PromoGameTest : public ::testing::Test {
protected:
    PromoGameTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        engine::GameObject::create("ImageLoader").addComponent<ImageLoader>();
        for (int i = 0; i < 6; ++i) cache(url(i), static_cast<uint8_t>(10 + i));
        placeholder = engine::Sprite::solid("placeholder", 4, 4);
    }

    // A button with its icon image on a child; the widget starts hidden, as the scenes place it.
    PromoGame& widget(const char* name = "Promo", bool active = false) {
        engine::RectTransform& rect = engine::RectTransform::create(name);
        rect.gameObject().addComponent<engine::Button>();
        engine::RectTransform& icon = engine::RectTransform::create("Icon", &rect);
        auto& image = icon.gameObject().addComponent<engine::Image>();
        auto& promo = rect.gameObject().addComponent<PromoGame>();
        promo.uiImg = &image;
        promo.spDefault = placeholder;
        rect.gameObject().setActive(active);
        return promo;
    }

    // The mark of the sprite on view: 0 for the placeholder, -1 for none.
    static int shown(const PromoGame& w) {
        const engine::SpritePtr& sprite = w.uiImg->sprite();
        if (!sprite) return -1;
        return sprite->texture ? sprite->texture->rgba[0] : 0;
    }

    // The mark on view at each change over `seconds`, with the time of the change.
    std::vector<std::pair<double, int>> watch(const PromoGame& w, double seconds) {
        std::vector<std::pair<double, int>> changes;
        int last = shown(w);
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 1; i <= frames; ++i) {
            world.step(0.01);
            if (shown(w) != last) changes.emplace_back(i / 100.0, last = shown(w));
        }
        return changes;
    }

    static void expectChanges(const std::vector<std::pair<double, int>>& got,
                              const std::vector<std::pair<double, int>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 0.015) << "change " << i;
            EXPECT_EQ(got[i].second, want[i].second) << "change " << i;
        }
    }

    std::vector<vendor::attribution::Record> impressions() { return vendors.attribution->records("cross_promo_impression"); }

    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::ScriptedJava java;
    engine::SpritePtr placeholder;
};

TEST_F(PromoGameTest, FramesAnimateAtThreeTenthsAndTheLastIsHeldLonger) {
    PromoGame& w = widget();
    w.intitGame(gameOf({0, 1, 2}));
    w.show(nullptr);
    EXPECT_EQ(shown(w), 0) << "the placeholder while the first image loads";
    EXPECT_FALSE(w.gameObject().activeSelf());
    // The loader reads one cached file a frame: the icon, then the two further frames.
    world.stepFrames(8, 0.001);
    ASSERT_TRUE(w.isani);
    EXPECT_TRUE(w.gameObject().activeSelf());
    EXPECT_EQ(shown(w), 10);
    EXPECT_EQ(w.gameOb->ListTT.size(), 3u);
    expectChanges(watch(w, 4.9), {{0.30, 11}, {0.60, 12}, {4.40, 10}, {4.70, 11}});

    // One image: shown, no animation.
    PromoGame& single = widget("Single");
    single.intitGame(gameOf({3}));
    single.show(nullptr);
    world.stepFrames(5, 0.001);
    EXPECT_EQ(shown(single), 13);
    EXPECT_FALSE(single.isani);
    EXPECT_TRUE(watch(single, 1.0).empty());
}

TEST_F(PromoGameTest, ShowingAgainMidAnimationStopsTheRunningAnimationFirst) {
    PromoGame& w = widget();
    w.intitGame(gameOf({0, 1}));
    w.show(nullptr);
    world.stepFrames(6, 0.001);
    ASSERT_TRUE(w.isani);
    watch(w, 0.45);  // 0.15 s into the second frame

    // Shown again with a picture of the caller's: one animation, timed from this show.
    auto given = std::make_shared<engine::Texture2D>();
    given->width = given->height = 1;
    given->rgba = {99, 0, 0, 255};
    w.show(ImageLoader::CreateSprite(given));
    EXPECT_EQ(shown(w), 99);
    EXPECT_FALSE(w.isani) << "the running animation ended with the show";
    // Frame 1 is read again in the next frame, which starts the new animation on the given picture.
    expectChanges(watch(w, 4.5), {{0.31, 11}, {4.11, 99}, {4.41, 11}});

    // Showing another game while the first one's icon is still loading: the late icon is dropped.
    w.intitGame(gameOf({2, 3}));
    w.show(nullptr);
    w.intitGame(gameOf({4}));
    w.show(nullptr);
    world.stepFrames(8, 0.001);
    EXPECT_EQ(shown(w), 14);
    EXPECT_FALSE(w.isani);
    EXPECT_EQ(w.gameOb->ListTT.size(), 1u);
}

TEST_F(PromoGameTest, SwitchingTheWidgetOffEndsItsAnimationAndALaterShowRunsOnlyOne) {
    PromoGame& w = widget();
    w.intitGame(gameOf({0, 1}));
    w.show(nullptr);
    world.stepFrames(6, 0.001);
    ASSERT_TRUE(w.isani);
    // Only the component goes off; its object stays active.
    w.setEnabled(false);
    EXPECT_TRUE(watch(w, 1.0).empty()) << "the animation went on while the widget was off";
    w.setEnabled(true);
    w.show(nullptr);
    world.stepFrames(4, 0.001);
    ASSERT_TRUE(w.isani);
    // One animation: the icon first, the second frame 0.3 s later and the icon again after its hold.
    expectChanges(watch(w, 4.5), {{0.30, 11}, {4.10, 10}, {4.40, 11}});
}

TEST_F(PromoGameTest, AnImpressionIsRecordedWhenTheFirstImageComesOnViewAndAtEachLaterActivation) {
    PromoGame& hidden = widget("Hidden");
    hidden.intitGame(gameOf({0}, "com.example.a"));
    hidden.show(nullptr);
    EXPECT_TRUE(impressions().empty()) << "nothing on view yet";
    world.stepFrames(3, 0.001);
    ASSERT_EQ(impressions().size(), 1u);
    EXPECT_EQ(impressions()[0].name, "id.com.example.a");
    EXPECT_EQ(impressions()[0].field("campaign"), "cross_promo_campaign");
    EXPECT_EQ(impressions()[0].values->at("af_promo_appid"), engine::Application::identifier());

    // Already on view when its first image comes: recorded too, once.
    PromoGame& active = widget("Active", true);
    active.intitGame(gameOf({1}, "com.example.b"));
    active.show(nullptr);
    world.stepFrames(3, 0.001);
    ASSERT_EQ(impressions().size(), 2u);
    EXPECT_EQ(impressions()[1].name, "id.com.example.b");

    // Each later activation with an image on view counts; one without an image does not.
    active.gameObject().setActive(false);
    active.gameObject().setActive(true);
    EXPECT_EQ(impressions().size(), 3u);
    PromoGame& empty = widget("Empty");
    empty.gameObject().setActive(true);
    EXPECT_EQ(impressions().size(), 3u);
}

TEST_F(PromoGameTest, DestroyingAWidgetKeepsTheSharedRecordsAddressesAndTheFramesOfAnother) {
    const auto shared = gameOf({0, 1});
    PromoGame& first = widget("First");
    first.intitGame(shared);
    first.show(nullptr);
    world.stepFrames(6, 0.001);
    const std::weak_ptr<const engine::Texture2D> firstIcon = first.uiImg->sprite()->texture;

    PromoGame& second = widget("Second");
    second.intitGame(shared);
    second.show(nullptr);
    world.stepFrames(6, 0.001);
    ASSERT_TRUE(second.isani);
    std::vector<engine::SpritePtr> secondFrames = shared->ListTT;

    engine::destroy(first.gameObject());
    world.step(0.001);
    EXPECT_EQ(shared->listImgs, (std::vector<std::string>{url(0), url(1)}));
    EXPECT_EQ(shared->ListTT, secondFrames) << "the other widget's frames stay";
    EXPECT_TRUE(firstIcon.expired()) << "the destroyed widget let go of what it loaded";
    EXPECT_TRUE(second.isani) << "the other widget goes on animating";

    const std::weak_ptr<const engine::Texture2D> secondIcon = secondFrames[0]->texture;
    secondFrames.clear();
    engine::destroy(second.gameObject());
    world.step(0.001);
    EXPECT_TRUE(shared->ListTT.empty());
    EXPECT_EQ(shared->getImg(1), url(1));
    EXPECT_TRUE(secondIcon.expired());
}

TEST_F(PromoGameTest, AClickOpensOnlyLinksAndPackagesThatCanBeTrusted) {
    engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
    struct Case {
        const char* what;
        std::string pkg;
        std::string link;
        std::vector<std::string> opened;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"a web link", "com.example.ok", "https://example.com/game", {"https://example.com/game"}, nullptr},
        {"a market link", "com.example.ok", "market://details?id=x", {"market://details?id=x"}, nullptr},
        {"no link: the store page", "com.example.ok", "", {"market://details?id=com.example.ok"}, nullptr},
        {"a script link: the store page", "com.example.ok", "javascript:alert(1)",
         {"market://details?id=com.example.ok"}, "link refused"},
        {"a bad package, no link", "com.example.ok&x=1", "", {}, "package refused, no store page"},
        {"a bad package and a file link", "com.example/../x", "file:///data/secret", {}, "package refused, no store page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::reset();
        world.log().clear();
        PromoGame& w = widget("Clickable", true);
        w.intitGame(gameOf({0}, c.pkg, c.link));
        ASSERT_TRUE(w.uiBt->press());
        EXPECT_EQ(engine::Application::openedURLs(), c.opened);
        if (c.refusal) {
            EXPECT_TRUE(world.log().contains(c.refusal));
        }
        engine::destroy(w.gameObject());
        world.step();
    }
    // Without a game the button does nothing.
    engine::Application::reset();
    PromoGame& none = widget("None", true);
    none.intitGame(nullptr);
    none.uiBt->press();
    EXPECT_TRUE(engine::Application::openedURLs().empty());
}

}  // namespace
