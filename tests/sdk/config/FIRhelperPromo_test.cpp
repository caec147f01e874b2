// The cross-promotion list of the remote-configuration front: the remote list read into the stored one,
// the picks of the promotion widgets, native slots and list views, the click memory and its pruning,
// the icon preload, the click reports, and stored lists that cannot be read.
#include "sdk/config/FIRhelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameHelper.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::PromoGameOb;
using Games = std::vector<std::shared_ptr<PromoGameOb>>;

// The example remote value (shared fixtures, remote-config/cf_game_promo_android.json).
constexpr const char* kExampleValue =
    R"({"ver":3,"games":[{"name":"Drum Pad","pkg":"com.example.drumpad","appid":"com.example.drumpad",)"
    R"("icon":"https://cdn.example.com/dp/i1.png,https://cdn.example.com/dp/i2.png","link":"","des":"Make beats",)"
    R"("ad_h":"https://cdn.example.com/dp/h.jpg","ad_v":"https://cdn.example.com/dp/v.jpg"}]})";

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// One index gives a game both its package and its first icon address, so a test can state expected
// picks and icon requests by number: pkg(2) is com.example.g2 and icon(2) ends in g2.png.
std::string pkg(int i) { return "com.example.g" + std::to_string(i); }
std::string icon(int i) { return "https://cdn.example.com/g" + std::to_string(i) + ".png"; }

// A game object of the list; `images`: "v" (tall image), "h" (wide image), "vh" or "".
std::string game(int i, std::string_view images = "", std::string_view link = "") {
    // The icon field holds two addresses separated by a comma. The first one differs per game and
    // the frame after it is shared, so an icon request can be traced back to its game. The link is
    // inserted without escaping, so a caller must not pass quotes or backslashes.
    std::string out = R"({"name":"Game )" + std::to_string(i) + R"(","pkg":")" + pkg(i) + R"(","appid":"id)" +
                      std::to_string(i) + R"(","icon":")" + icon(i) + R"(,https://cdn.example.com/frame.png","link":")" +
                      std::string(link) + R"(","des":"d")";
    // An image that is not asked for leaves its key out altogether, rather than writing it with an
    // empty text.
    if (images.find('h') != std::string_view::npos) out += R"(,"ad_h":"https://cdn.example.com/h)" + std::to_string(i) + R"(.jpg")";
    if (images.find('v') != std::string_view::npos) out += R"(,"ad_v":"https://cdn.example.com/v)" + std::to_string(i) + R"(.jpg")";
    return out + "}";
}

// The comma goes before each item except the first, so an empty vector still gives valid JSON with
// an empty games array.
std::string list(const std::vector<std::string>& games) {
    std::string out = R"({"games":[)";
    for (size_t i = 0; i < games.size(); ++i) out += (i ? "," : "") + games[i];
    return out + "]}";
}

// Games 0 to count - 1, without native images or links; listOf(2) holds com.example.g0 and
// com.example.g1.
std::string listOf(int count) {
    std::vector<std::string> games;
    for (int i = 0; i < count; ++i) games.push_back(game(i));
    return list(games);
}

// An empty pointer becomes a readable marker, so a wrong pick shows up as a failed comparison
// instead of a null dereference.
std::vector<std::string> packages(const Games& games) {
    std::vector<std::string> out;
    for (const auto& g : games) out.push_back(g ? g->pkg : "<none>");
    return out;
}

std::string pkgOf(const std::shared_ptr<PromoGameOb>& g) { return g ? g->pkg : "<none>"; }

class PromoTest : public ::testing::Test {
protected:
    PromoTest() {
        // The local time asked of Java comes from the world's clock, so the times the front writes
        // into the click memory match those built by clickEntry, and advanceMillis ages both
        // together.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    }

    // The front is created on first use, not in the constructor, because its creation already
    // prunes the click memory; a test must be able to fill the preferences and remote values
    // before that. Tests that call world.restart() add a new component themselves afterwards
    // instead of going through this kept pointer.
    FIRhelper& front() {
        if (!front_) front_ = &engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        return *front_;
    }
    // Replaces the whole click memory instead of adding to it, so several clicked games have to be
    // passed in one text.
    void click(const std::string& clicks) { prefs().setString("mem_game_promo_click", clicks); }
    // An entry is a separator, the package, a comma and the click time in milliseconds. With the
    // separator in front, entries can simply be concatenated: clickEntry(0) + clickEntry(1). The
    // time is read at the call, so an expected value must be built before the clock moves on.
    std::string clickEntry(int i) { return ";" + pkg(i) + "," + std::to_string(world.clock().utcMillis()); }
    // Icons asked of the image loader (none is in the scene, so each request leaves a line).
    std::vector<std::string> iconRequests() {
        std::vector<std::string> out;
        // This reads the whole log, so requests from earlier picks are included until the log is
        // cleared.
        for (const auto& line : world.log().containing("ImageLoader loadImageTexture: no ImageLoader, dropped url="))
            out.push_back(line.substr(line.find("url=") + 4));
        return out;
    }

    // The Java script above captures this fixture and reads the world's clock. Members are
    // destroyed in reverse order, so the script goes before the clock it depends on.
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::ScriptedJava java;
    FIRhelper* front_ = nullptr;
};

// ---- The remote list ----

TEST_F(PromoTest, TheExampleValueIsStoredThroughTheWriterAndItsGameIsPicked) {
    // The remote value has to be ready before the front is created and the frames are stepped,
    // since those frames are where it is read.
    vendors.makeReady({{"cf_game_promo_android", kExampleValue}});
    FIRhelper& fir = front();
    world.stepFrames(10);

    EXPECT_TRUE(world.log().contains("mysdk: fir cf_game_promo"));
    EXPECT_EQ(prefs().getInt("mem_ver_gamepromo", 0), 3);
    // The stored text differs from the remote one in two ways: ver is gone, as it is kept under
    // its own key, and des comes after the images. That shows the list was written anew from the
    // parsed games and not copied.
    EXPECT_EQ(prefs().getString("cf_game_promo", ""),
              R"({"games":[{"name":"Drum Pad","pkg":"com.example.drumpad","appid":"com.example.drumpad",)"
              R"("icon":"https://cdn.example.com/dp/i1.png,https://cdn.example.com/dp/i2.png","link":"",)"
              R"("ad_h":"https://cdn.example.com/dp/h.jpg","ad_v":"https://cdn.example.com/dp/v.jpg","des":"Make beats"}]})");
    ASSERT_TRUE(fir.gamePromoCurr);
    EXPECT_EQ(fir.gamePromoCurr->name, "Drum Pad");
    EXPECT_EQ(fir.gamePromoCurr->appid, "com.example.drumpad");
    EXPECT_EQ(fir.gamePromoCurr->listImgs,
              (std::vector<std::string>{"https://cdn.example.com/dp/i1.png", "https://cdn.example.com/dp/i2.png"}));
    EXPECT_EQ(fir.gamePromoCurr->imgV, "https://cdn.example.com/dp/v.jpg");
    // The game has two icons but a single request is expected: the preload asks for the first
    // address of a game.
    EXPECT_EQ(iconRequests(), (std::vector<std::string>{"https://cdn.example.com/dp/i1.png"}));
}

TEST_F(PromoTest, TheStoredListIsRewrittenOnlyForAHigherVersionOrANewPackage) {
    struct Case {
        const char* what;
        std::string remote;
        bool rewritten;
    };
    const std::string storedOld = R"({"games":[)" + game(0) + "," + game(1) + R"(],"x":1})";  // marks the old text
    // The stored list has games 0 and 1 at version 2. A remote list with fewer games is no reason
    // to rewrite, as the first two cases show; a higher version or one unknown package is enough
    // by itself, and the last case shows that a version is not needed for the latter.
    const std::vector<Case> cases = {
        {"same packages, same version", R"({"ver":2,"games":[)" + game(1) + "]}", false},
        {"same packages, lower version", R"({"ver":1,"games":[)" + game(0) + "]}", false},
        {"same packages, higher version", R"({"ver":3,"games":[)" + game(1) + "]}", true},
        {"a new package", R"({"ver":2,"games":[)" + game(0) + "," + game(5) + "]}", true},
        {"no version, new package", R"({"games":[)" + game(7) + "]}", true},
    };
    for (const Case& c : cases) {
        // Preferences outlive a restart, which the pruning test below relies on, so each case
        // writes all the keys it checks instead of expecting them to be empty.
        world.restart();
        prefs().setInt("mem_ver_gamepromo", 2);
        prefs().setString("cf_game_promo", storedOld);
        prefs().setString("mem_game_will_promo", "com.example.will");
        vendors.makeReady({{"cf_game_promo_android", c.remote}});
        engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.stepFrames(10);
        const std::string now = prefs().getString("cf_game_promo", "");
        EXPECT_EQ(now != storedOld, c.rewritten) << c.what;
        if (c.rewritten) {
            // Written by the writer from the remote games alone.
            const auto root = MyJson::JsonDecoder::DecodeText(now);
            // Equal counts show replacement and not merging: in the higher version case the two
            // stored games become the single remote one.
            EXPECT_EQ(root["games"].size(), MyJson::JsonDecoder::DecodeText(c.remote)["games"].size()) << c.what;
            EXPECT_FALSE(root.contains("x")) << c.what;
        }
        // A new package alone rewrites the list but leaves the stored version at 2 and the
        // remembered next pick in place; the higher version moves the former to 3 and empties the
        // latter.
        const bool higher = std::string(c.what) == "same packages, higher version";
        EXPECT_EQ(prefs().getInt("mem_ver_gamepromo", 0), higher ? 3 : 2) << c.what;
        EXPECT_EQ(prefs().getString("mem_game_will_promo", "").empty(), higher) << c.what;  // emptied with the list
    }
}

TEST_F(PromoTest, TextsNeedingEscapesRoundTrip) {
    vendors.makeReady({{"cf_game_promo_android",
                        R"({"ver":1,"games":[{"name":"Say \"hi\", \\ ok","pkg":"com.example.q","icon":"","link":"","des":"a\nb"}]})"}});
    FIRhelper& fir = front();
    world.stepFrames(10);
    // The stored text is decoded before comparing, so the test fixes the values that come back and
    // not the way the writer chooses to escape them.
    const auto root = MyJson::JsonDecoder::DecodeText(prefs().getString("cf_game_promo", ""));
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root["games"][0]["name"].asString(), "Say \"hi\", \\ ok");
    EXPECT_EQ(root["games"][0]["des"].asString(), "a\nb");
    ASSERT_TRUE(fir.gamePromoCurr);
    EXPECT_EQ(fir.gamePromoCurr->name, "Say \"hi\", \\ ok");
}

TEST_F(PromoTest, AMalformedRemoteValueIsRefusedWholeAndChangesNothing) {
    // Each value breaks a different rule: no JSON, a root that is not an object, a version given
    // as text, a version beyond a 32-bit integer, no games, games that are not an array, an
    // element that is not an object, and a name that is not text. The seventh starts with a valid
    // new game 3, so accepting the good part of a list would be noticed.
    const std::vector<std::string> values = {
        "not json",
        "[1,2]",
        R"({"ver":"4","games":[]})",
        R"({"ver":1e12,"games":[]})",
        R"({"ver":5})",
        R"({"ver":5,"games":{"a":1}})",
        R"({"ver":5,"games":[)" + game(3) + R"(,7]})",
        R"({"ver":5,"games":[{"name":1,"pkg":"com.example.n"}]})",
    };
    for (const std::string& value : values) {
        world.restart();
        // Without this, the error line of the previous value could satisfy the check for this one.
        world.log().clear();
        // Several of the values carry version 5, which is above this 2, so a front that read the
        // version before checking the games would show up in the stored version.
        prefs().setInt("mem_ver_gamepromo", 2);
        prefs().setString("cf_game_promo", listOf(2));
        prefs().setString("mem_game_will_promo", pkg(1));
        vendors.makeReady({{"cf_game_promo_android", value}});
        engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.stepFrames(10);
        EXPECT_TRUE(world.log().contains("mysdk: fir ex=cf_game_promo_android: ")) << value;
        EXPECT_EQ(prefs().getString("cf_game_promo", ""), listOf(2)) << value;
        EXPECT_EQ(prefs().getInt("mem_ver_gamepromo", 0), 2) << value;
        EXPECT_EQ(prefs().getString("mem_game_will_promo", ""), pkg(1)) << value;
        // As any bad remote value, it ends the parse: the parsers after it do not run.
        EXPECT_FALSE(world.log().contains("mysdk: fir parserConfig1")) << value;
    }
}

// ---- Promotion widgets ----

TEST_F(PromoTest, ThePromotionPickRotatesAndPutsClickedGamesLast) {
    prefs().setString("cf_game_promo", listOf(3));
    FIRhelper& fir = front();
    // With no next game remembered the rotation starts at the head of the list, and the pick
    // stores the package that follows it.
    EXPECT_EQ(pkgOf(fir.getGamePromo()), pkg(0));
    EXPECT_EQ(prefs().getString("mem_game_will_promo", ""), pkg(1));
    EXPECT_EQ(fir.getGamePromo(), fir.gamePromoCurr);  // kept until forgotten
    // Unlike getGamePromo, this moves on at each call: 0, then 1, then 2, after which the
    // remembered package wraps round to game 0.
    EXPECT_EQ(pkgOf(fir.nextGamePromo()), pkg(1));
    EXPECT_EQ(pkgOf(fir.nextGamePromo()), pkg(2));
    EXPECT_EQ(prefs().getString("mem_game_will_promo", ""), pkg(0));

    // The next game was clicked meanwhile: the first unclicked one stands in and the rotation moves on.
    click(clickEntry(0));
    EXPECT_EQ(pkgOf(fir.nextGamePromo()), pkg(1));
    EXPECT_EQ(prefs().getString("mem_game_will_promo", ""), pkg(2));

    // A click names its package exactly: one that merely contains another's name leaves it unclicked.
    click(";com.example.g2x,1");
    // The remembered next game is com.example.g2, whose name is the beginning of the clicked
    // com.example.g2x. A plain text search would take it for clicked and skip it.
    EXPECT_EQ(pkgOf(fir.nextGamePromo()), pkg(2));

    click(clickEntry(0) + clickEntry(1) + clickEntry(2));
    // With all three clicked, this pick answers none and drops the current game too, so the
    // following getGamePromo has nothing left to return. The native pick further down behaves
    // differently and falls back on a clicked game.
    EXPECT_EQ(fir.nextGamePromo(), nullptr);
    EXPECT_EQ(fir.getGamePromo(), nullptr);
}

TEST_F(PromoTest, ClickMemoryIsPrunedAfterADayAtTheFrontsCreation) {
    const int64_t now = world.clock().utcMillis();
    auto entry = [](int i, int64_t t) { return pkg(i) + "," + std::to_string(t); };
    struct Case {
        const char* what;
        std::string clicks;
        std::string after;
    };
    // A day is 86,400,000 ms: an entry of exactly that age stays and one a single millisecond
    // older goes. Removing an entry writes the memory anew, which also loses the leading
    // separator; with nothing to remove the text stays as it was, byte for byte. An entry dated in
    // the future is kept.
    const std::vector<Case> cases = {
        {"one a day old, one older", ";" + entry(0, now - 86'400'000) + ";" + entry(1, now - 86'400'001),
         entry(0, now - 86'400'000)},
        {"nothing old: untouched, odd shapes too", ";" + entry(0, now - 5) + ";junk", ";" + entry(0, now - 5) + ";junk"},
        {"an old one takes odd shapes with it", entry(1, now - 90'000'000) + ";a,b,c;" + entry(2, now + 1000) + ";x,1y",
         entry(2, now + 1000)},
    };
    for (const Case& c : cases) {
        // The memory must be filled before the new front is added, because pruning happens at its
        // creation.
        click(c.clicks);
        world.restart();
        engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        EXPECT_EQ(prefs().getString("mem_game_promo_click", ""), c.after) << c.what;
    }
}

TEST_F(PromoTest, AClickedGameComesBackADayLater) {
    prefs().setString("cf_game_promo", listOf(2));
    FIRhelper& fir = front();
    auto first = fir.getGamePromo();
    ASSERT_EQ(pkgOf(first), pkg(0));
    fir.onClickPromoGame(first);
    EXPECT_EQ(pkgOf(fir.gamePromoCurr), pkg(1));  // the clicked game was current: picked again
    // With the remembered package emptied the search begins at game 0 again, so answering game 1
    // proves that the click is what rules game 0 out.
    prefs().setString("mem_game_will_promo", "");
    EXPECT_EQ(pkgOf(fir.nextGamePromo()), pkg(1));  // from the start, the clicked game skipped

    // One millisecond past the day, the smallest step at which the click expires; the new front
    // below then prunes it.
    world.clock().advanceMillis(86'400'001);
    world.restart();
    FIRhelper& later = engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
    EXPECT_EQ(prefs().getString("mem_game_promo_click", ""), "");
    prefs().setString("mem_game_will_promo", "");
    EXPECT_EQ(pkgOf(later.getGamePromo()), pkg(0));
}

TEST_F(PromoTest, AClickIsRememberedReportedAndOpensTheLinkOrTheStorePage) {
    struct Case {
        const char* link;
        std::string opened;
    };
    // The expected address depends on the link: an empty or very short one gives way to the store
    // page of the package. The javascript link has 19 characters, so it passes the length rule and
    // is turned down for what it is.
    const std::vector<Case> cases = {
        {"", "market://details?id=" + pkg(0)},
        {"http://a.b", "market://details?id=" + pkg(0)},  // 10 characters or fewer
        {"https://example.com/g0", "https://example.com/g0"},
        {"javascript:alert(1)", "market://details?id=" + pkg(0)},  // refused, the store page instead
    };
    for (const Case& c : cases) {
        // Forgets the addresses opened by earlier cases, so that exactly one is expected after
        // each click.
        engine::Application::reset();
        click("");
        prefs().setString("mem_game_will_promo", "");
        prefs().setString("cf_game_promo", list({game(0, "", c.link), game(1)}));
        FIRhelper& fir = front();
        // The front is shared by all cases, and after a click its current game is the one picked
        // next. Without this reset, getGamePromo would return that game instead of reading the
        // list with this case's link.
        fir.gamePromoCurr.reset();
        fir.onClickPromoGame(fir.getGamePromo());
        EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{c.opened}) << c.link;
        EXPECT_EQ(prefs().getString("mem_game_promo_click", ""), clickEntry(0)) << c.link;
    }
    // These records are not reset between the cases, so the four clicks add up to four entries.
    const auto opens = vendors.attribution->records("open_store");
    // Stops the test here on a wrong count, as the lines below index into the records.
    ASSERT_EQ(opens.size(), cases.size());
    EXPECT_EQ(opens[0].name, "id0");
    EXPECT_EQ(opens[0].field("campaign"), "cross_promo_campaign");
    EXPECT_EQ(opens[0].values->at("af_promo_appid"), engine::Application::identifier());
    EXPECT_EQ(FIRhelper::listWaitLog().size(), cases.size());  // the services are not up: queued
    EXPECT_EQ(FIRhelper::listWaitLog()[0].nameevent, "click_promo");

    // Nothing to click: nothing happens.
    front().onClickPromoGame(nullptr);
    EXPECT_EQ(vendors.attribution->records("open_store").size(), cases.size());
}

TEST_F(PromoTest, IconsArePreloadedForFiveGamesFromThePickSkippingCachedOnes) {
    prefs().setString("cf_game_promo", listOf(7));
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    const auto cached = std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) /
                        mygame::sdk::ImageLoader::url2nameData(icon(1), 1);
    // The file holds a single byte that is no image: its presence under the name derived from the
    // address is what makes an icon count as cached.
    ASSERT_TRUE(engine::Files::writeText(cached, "x"));
    prefs().setString("mem_game_will_promo", pkg(5));
    EXPECT_EQ(pkgOf(front().getGamePromo()), pkg(5));
    // Five games from the pick, wrapping at the end of seven, are 5, 6, 0, 1 and 2. Game 1 is
    // cached, which leaves four requests; the cached game uses up its place and game 3 does not
    // move in.
    EXPECT_EQ(iconRequests(), (std::vector<std::string>{icon(5), icon(6), icon(0), icon(2)}));

    // The four requests above would otherwise be counted again.
    world.log().clear();
    prefs().setString("cf_game_promo", listOf(2));
    front().nextGamePromo();
    EXPECT_EQ(iconRequests().size(), 1u);  // a short list: each game once (the other icon is cached)
}

TEST_F(PromoTest, TheOtherGamesButtonTakesACachedIconUnclickedFirst) {
    prefs().setString("cf_game_promo", listOf(3));
    FIRhelper& fir = front();
    // With no icon in the cache there is no answer at all, even though three unclicked games are
    // stored.
    EXPECT_EQ(fir.getGameHasIcon(), nullptr);
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    // Game 1 stays without a cached icon, so it must not appear below, not even when it is the one
    // unclicked game left.
    for (int i : {0, 2})
        ASSERT_TRUE(engine::Files::writeText(std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) /
                                                 mygame::sdk::ImageLoader::url2nameData(icon(i), 1),
                                             "x"));
    EXPECT_EQ(pkgOf(fir.getGameHasIcon()), pkg(0));
    click(clickEntry(0));
    EXPECT_EQ(pkgOf(fir.getGameHasIcon()), pkg(2));
    click(clickEntry(0) + clickEntry(2));
    // Both games with cached icons are clicked now, and the first of them is returned rather than
    // none.
    EXPECT_EQ(pkgOf(fir.getGameHasIcon()), pkg(0));
}

// ---- List views ----

TEST_F(PromoTest, TheListViewWalksFromTheStoredIndexUnclickedFirst) {
    prefs().setString("cf_game_promo", list({game(0, "vh"), game(1), game(2), game(3), game(4)}));
    FIRhelper& fir = front();
    prefs().setInt("mem_idx_promo_ed", 4);
    auto shown = fir.getListGamePromo(3);
    ASSERT_TRUE(shown);
    // The walk starts at index 4 and wraps to 0 and 1. The next start is (4 + 3) % 5 = 2, which is
    // what the preference holds afterwards.
    EXPECT_EQ(packages(*shown), (std::vector<std::string>{pkg(4), pkg(0), pkg(1)}));
    EXPECT_EQ(prefs().getInt("mem_idx_promo_ed", -1), 2);
    EXPECT_TRUE(world.log().contains("mysdk: fir getListGamePromo idxproed=4"));
    EXPECT_EQ((*shown)[1]->imgH, "");  // list records carry no native images
    EXPECT_EQ((*shown)[1]->imgV, "");

    click(clickEntry(2) + clickEntry(4));
    shown = fir.getListGamePromo(4);
    // From index 2 the walk meets 2, 3, 4, 0, 1. The unclicked 3, 0 and 1 come first in that
    // order, then the clicked 2, met before 4, fills the fourth place.
    EXPECT_EQ(packages(*shown), (std::vector<std::string>{pkg(3), pkg(0), pkg(1), pkg(2)}));
    EXPECT_EQ(prefs().getInt("mem_idx_promo_ed", -1), 2);  // every game visited, from 2 back to 2

    prefs().setInt("mem_idx_promo_ed", 9);  // out of range: from the start
    EXPECT_EQ(packages(*fir.getListGamePromo(2)), (std::vector<std::string>{pkg(0), pkg(1)}));
    for (int count : {0, -3}) {
        // A count of zero or less gives no list rather than an empty one, and leaves the stored
        // index where it was.
        EXPECT_EQ(fir.getListGamePromo(count), std::nullopt);
        EXPECT_EQ(prefs().getInt("mem_idx_promo_ed", -1), 2);
    }
}

// ---- Native slots ----

TEST_F(PromoTest, TheNativePickUsesTheOrientationsImageAndItsShortMemo) {
    // Tall images belong to games 1, 2 and 3, wide ones to games 0 and 2. Argument 0 asks for a
    // tall image and 1 for a wide one, so game 2 is the one that fits both.
    prefs().setString("cf_game_promo", list({game(0, "h"), game(1, "v"), game(2, "vh"), game(3, "v")}));
    FIRhelper& fir = front();
    EXPECT_EQ(pkgOf(fir.getGame4Native(0)), pkg(1));
    EXPECT_EQ(prefs().getString("mem_game_will_ntpromo", ""), pkg(2));  // the next game with a tall image
    EXPECT_EQ(pkgOf(fir.getGame4Native(0)), pkg(1));                   // within 10 s: the same game
    EXPECT_EQ(pkgOf(fir.getGame4Native(1)), pkg(2));                   // the other orientation picks anew
    // The next game is chosen for the wide orientation now: after game 2, game 3 has no wide
    // image, so the search wraps round to game 0.
    EXPECT_EQ(prefs().getString("mem_game_will_ntpromo", ""), pkg(0));

    world.clock().advanceMillis(10'000);
    // Exactly ten seconds after the last pick the short memo no longer holds, and the remembered
    // game 0 is taken.
    EXPECT_EQ(pkgOf(fir.getGame4Native(1)), pkg(0));
    // This call takes no orientation and does not wait for the memo to run out; it goes on with
    // wide images, so game 2 follows game 0.
    EXPECT_EQ(pkgOf(fir.nextPromo4Native()), pkg(2));

    // A click in a native slot: its own memory and event; the clicked current game is picked again.
    fir.onclickNativePromo(fir.gameNtPromoCurr);
    // The click is written under the native key with the same entry form, and the widgets' memory
    // checked next stays empty, so a click in a slot does not hide the game from the widgets.
    EXPECT_EQ(prefs().getString("mem_game_ntpromo_click", ""), clickEntry(2));
    EXPECT_EQ(prefs().getString("mem_game_promo_click", ""), "");
    EXPECT_EQ(FIRhelper::listWaitLog().back().nameevent, "click_promont");
    EXPECT_EQ(pkgOf(fir.gameNtPromoCurr), pkg(0));

    // Every game with a wide image clicked: a clicked one still answers and the memory starts again.
    prefs().setString("mem_game_ntpromo_click", clickEntry(0) + clickEntry(2));
    prefs().setString("mem_game_will_ntpromo", pkg(2));
    // Game 2 is the remembered next, but both wide games are clicked, so the first wide one in the
    // list answers. The rotation then continues with game 2 and an empty click memory.
    EXPECT_EQ(pkgOf(fir.nextPromo4Native()), pkg(0));
    EXPECT_EQ(prefs().getString("mem_game_ntpromo_click", ""), "");
    EXPECT_EQ(prefs().getString("mem_game_will_ntpromo", ""), pkg(2));

    // An empty list: none, and both memories emptied.
    prefs().setString("cf_game_promo", R"({"games":[]})");
    // Filled beforehand, so that the emptied memory below is an effect of the pick and not a
    // leftover.
    prefs().setString("mem_game_ntpromo_click", clickEntry(1));
    EXPECT_EQ(fir.nextPromo4Native(), nullptr);
    // The default "x" tells a key holding an empty text from a missing one, which would read back
    // as "x".
    EXPECT_EQ(prefs().getString("mem_game_ntpromo_click", "x"), "");
    EXPECT_EQ(prefs().getString("mem_game_will_ntpromo", "x"), "");
}

// ---- Stored lists that cannot be read ----

TEST_F(PromoTest, AStoredListThatCannotBeReadMakesEveryPickAnswerNoneWithALine) {
    const std::vector<std::string> texts = {
        "this is not JSON at all",
        "[1,2,3,4,5,6,7,8,9,10]",
        R"({"games":{"a":"b"}})",
        R"({"games":[1,2,3,4]})",
    };
    for (const std::string& text : texts) {
        world.log().clear();
        prefs().setString("cf_game_promo", text);
        FIRhelper& fir = front();
        // A game kept by the front would be returned without reading the stored text, so both
        // current games are dropped to force each pick to read it.
        fir.gamePromoCurr.reset();
        fir.gameNtPromoCurr.reset();
        EXPECT_EQ(fir.getGamePromo(), nullptr) << text;
        EXPECT_EQ(fir.getGame4Native(1), nullptr) << text;
        EXPECT_EQ(fir.getGameHasIcon(), nullptr) << text;
        EXPECT_EQ(fir.getListGamePromo(2), std::nullopt) << text;
        // One line for each of the four calls above, so no pick fails silently and none reports
        // twice.
        EXPECT_EQ(world.log().containing("stored cf_game_promo unreadable").size(), 4u) << text;
        EXPECT_EQ(prefs().getString("cf_game_promo", ""), text) << text;  // never repaired by a pick
    }
    // Too short or without games: simply no list.
    for (const char* text : {"{}", R"({"ver":1,"other":[1]})"}) {
        // Both texts are valid JSON without a games key, which counts as having no list and not as
        // a damaged one, so no line is expected. No reset is needed here because the loop above
        // ends with no current game.
        world.log().clear();
        prefs().setString("cf_game_promo", text);
        EXPECT_EQ(front().getGamePromo(), nullptr);
        EXPECT_EQ(front().getListGamePromo(1), std::nullopt);
        EXPECT_FALSE(world.log().contains("unreadable")) << text;
    }
}

}  // namespace
