// The session manager's ready-made popups: the rating prompt's stars, its report and its stored state;
// the rating levels; the connection check and its warning; the update prompt from the stored update
// settings, forced and optional; the purchases notice; and the popups made once and reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Analytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/PopupNoConnectionCtr.h"
#include "sdk/core/PopupRateCtl.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkPopups.h"
#include "sdk/core/UpdateGameController.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::PopupNoConnectionCtr;
using mygame::sdk::PopupRateCtl;
using mygame::sdk::SDKManager;
using mygame::sdk::UpdateGameController;

// Tests write through the same instance the session manager reads, so a value set here decides
// what the next popup call does.
PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// A session manager with the layers the first scene gives it, the popups' resources and the device
// facade; analytics events and review requests are noted.
class SdkPopupsTest : public ::testing::Test {
protected:
    // The manager's object stays inactive while its layers and fields are filled in, and is
    // switched on only when the canvases, the overlay and the splash flag are in place. One world
    // step then lets it start.
    SdkPopupsTest() {
        // Only event names are kept. Parameters are dropped, so the tests can compare plain lists
        // of names.
        engine::Analytics::setSink([this](std::string_view name, const engine::AnalyticsParams&) {
            events.emplace_back(name);
        });
        // Without this registration the popups cannot be made, which is the situation the last
        // test sets up on purpose.
        mygame::sdk::registerSdkPopups(world.engine().resources());
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        GameObject& object = GameObject::create("SDKManager");
        object.setActive(false);
        engine::Canvas& waitCanvas = engine::uibuild::scaledCanvas("CanvasWaitAds", object, 110, {1080, 1920});
        GameObject& waiting = waitCanvas.gameObject();
        // The hidden overlay is the wait layer's first child, so a layer holding one popup counts
        // two children.
        engine::RectTransform& overlay = engine::RectTransform::create("PopupShowFirstAds", &waitCanvas.rectTransform());
        overlay.gameObject().setActive(false);
        waitLayer = &waiting;
        updateLayer = &engine::uibuild::scaledCanvas("CanvasUpdate", object, 120, {1080, 1920}).gameObject();
        session = &object.addComponent<SDKManager>();
        session->flagShowSplashLoading = 2;
        session->PopupShowFirstAds = &overlay.gameObject();
        session->canvasUpdate = updateLayer;
        object.setActive(true);
        world.step();
        // Anything reported during start-up is dropped here, so a test sees only the events its
        // own actions cause.
        events.clear();
    }
    // Reachability is set through a static call and outlives the fixture. An offline case would
    // otherwise leave the next test offline.
    ~SdkPopupsTest() override {
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Review requests are counted among the recorded Java calls by member name. The list is held
    // in a local so that both iterators belong to the same copy.
    size_t reviews() const {
        const auto calls = java.calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const testing_support::JavaCall& c) {
            return c.member == "appReview";
        }));
    }
    // An empty star slot counts as not shown, so a missing star fails the comparison instead of
    // being dereferenced.
    std::vector<bool> starsShown(const PopupRateCtl& rate) const {
        std::vector<bool> shown;
        for (const auto& star : rate.stars) shown.push_back(star.get() && star.get()->activeSelf());
        return shown;
    }
    // The path runs from the popup's root through child names, as in "Panel/Ok", and must end at
    // an object carrying a Button. EXPECT is used because gtest's fatal assertions need a function
    // returning void.
    static engine::Button& buttonOf(GameObject& popup, const char* path) {
        GameObject* object = popup.findChild(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<engine::Button>();
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    std::vector<std::string> events;
    // These three point at objects living in the world and own nothing; the constructor sets them.
    SDKManager* session = nullptr;
    GameObject* waitLayer = nullptr;
    GameObject* updateLayer = nullptr;
};

// Four stars is where the review request starts: three stars give "game_rate_3" and no request,
// four give "game_rate_4" and one. Pressing Rate with no star sends neither, yet still marks the
// prompt as done.
TEST_F(SdkPopupsTest, RatingReportsTheStarsAndIsNeverShownAgain) {
    const struct {
        int stars;
        const char* event;  // null: none
        size_t reviews;
    } cases[] = {
        {0, nullptr, 0},
        {3, "game_rate_3", 0},
        {4, "game_rate_4", 1},
        {5, "game_rate_5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // The case before left this flag at 1, which would make showRate refuse.
        prefs().setInt("is_show_rate", 0);
        events.clear();
        java.clearCalls();
        ASSERT_TRUE(session->showRate());
        PopupRateCtl* rate = session->ratePopControl.get();
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->gameObject().parent(), waitLayer) << "beside the wait overlay";
        // The stars lit by the case before must be gone: after three stars, the four-star case
        // still opens with all five off.
        EXPECT_EQ(starsShown(*rate), std::vector<bool>(5, false));
        // Star objects are numbered from 1, so the zero case has no button to press.
        if (c.stars > 0) buttonOf(rate->gameObject(), ("Panel/Star" + std::to_string(c.stars)).c_str()).press();
        std::vector<bool> expected(5, false);
        // A star lights itself and those before it: a press on Star3 gives on, on, on, off, off.
        std::fill_n(expected.begin(), c.stars, true);
        EXPECT_EQ(starsShown(*rate), expected);
        EXPECT_EQ(rate->countStar, c.stars);

        buttonOf(rate->gameObject(), "Panel/Rate").press();
        // The whole list is compared, so an event sent twice fails as well as a wrong name.
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(reviews(), c.reviews);
        EXPECT_EQ(prefs().getInt("is_show_rate", 0), 1);
        EXPECT_FALSE(rate->gameObject().activeSelf());
        EXPECT_FALSE(session->showRate()) << "rated: never again";
        EXPECT_FALSE(rate->gameObject().activeSelf());
    }
}

TEST_F(SdkPopupsTest, ClosingTheRatingPromptShowsItAgainWithNoStarAndTheSameScale) {
    // The shape is set before the first showing, since the panel's scale is checked as soon as the
    // prompt exists.
    engine::Screen::setResolution(1536, 2048);  // tablet-shaped
    ASSERT_TRUE(session->showRate());
    PopupRateCtl* rate = session->ratePopControl.get();
    ASSERT_NE(rate, nullptr);
    engine::RectTransform* panel = engine::RectTransform::of(*rate->gameObject().child(0));
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.9f);
    // The handler is called directly because the prompt has five stars and so no button could send
    // 9.
    rate->onclickStar(2);
    rate->onclickStar(9);  // refused, the choice stays
    EXPECT_EQ(rate->countStar, 2);
    buttonOf(rate->gameObject(), "Panel/Close").press();
    EXPECT_FALSE(rate->gameObject().activeSelf());
    // Closing leaves the flag at 0, unlike pressing Rate, and that is why the next showRate
    // succeeds.
    EXPECT_EQ(prefs().getInt("is_show_rate", 0), 0);

    ASSERT_TRUE(session->showRate());
    EXPECT_EQ(session->ratePopControl.get(), rate) << "reused, not made again";
    EXPECT_TRUE(rate->gameObject().activeSelf());
    EXPECT_EQ(rate->countStar, 0);
    EXPECT_EQ(starsShown(*rate), std::vector<bool>(5, false));
    // Scaling again on reuse would give 0.9 times 0.9, or 0.81.
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.9f) << "the tablet scale is set once";
    EXPECT_EQ(waitLayer->childCount(), 2u) << "the overlay and one prompt";
}

TEST_F(SdkPopupsTest, RatingLevelsComeFromTheStoredList) {
    const struct {
        const char* stored;  // null: never stored
        std::vector<int> yes, no;
    } cases[] = {
        {nullptr, {4, 22, 41}, {2, 1, 40, 0}},
        {"4,22", {4, 22}, {2, 42}},
        {",7", {7}, {4}},
        {"", {}, {4, 22, 0}},
    };
    // The default case has to run first: once a later case stores a list, the key is no longer
    // unset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "default");
        if (c.stored) prefs().setString("mem_lv_showrate", c.stored);
        for (int level : c.yes) EXPECT_TRUE(session->isShowRate(level)) << level;
        // Levels match as whole numbers: 2 is refused although the default levels include 22. In
        // ",7" the blank entry before the comma does not stop 7 from being read.
        for (int level : c.no) EXPECT_FALSE(session->isShowRate(level)) << level;
    }
}

// Offline, either limit is enough to stop play: the tenth session fails at level 3, and level 50
// fails in the second session. Online, 50 sessions at level 80 still go on.
TEST_F(SdkPopupsTest, AnOfflineStartIsToleratedOnlyForFewSessionsAtALowLevel) {
    const struct {
        const char* name;
        bool online;
        int sessions, level;
        bool goesOn;
    } cases[] = {
        {"online", true, 50, 80, true},
        {"offline in the fifth session at level 3", false, 5, 3, true},
        {"offline in the tenth session", false, 10, 3, false},
        {"offline at level 50", false, 2, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A warning left open by the case before is closed first, so an open one afterwards was
        // raised by this check.
        if (PopupNoConnectionCtr* shown = session->PopupLoseConnection.get()) shown->onClose();
        engine::Network::setReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : engine::NetworkReachability::NotReachable);
        prefs().setInt("mem_gl_count_play", c.sessions);
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, c.level);
        EXPECT_EQ(session->checkConnection("No connection", "Please connect to play"), c.goesOn);
        PopupNoConnectionCtr* warning = session->PopupLoseConnection.get();
        // The warning does not exist until it is first needed, so a null pointer counts as not
        // shown.
        EXPECT_EQ(warning && warning->gameObject().activeSelf(), !c.goesOn);
        if (!c.goesOn) {
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(warning->title.get()->text(), "No connection");
            EXPECT_EQ(warning->msgtxt.get()->text(), "Please connect to play");
        }
    }
}

// Title and message are judged separately. "Oops", with 4 characters, gives way to "Warning!"
// while "Offline", with 7, stays; the message "short", with 5, is replaced while the 15 characters
// of "No network here" are kept.
TEST_F(SdkPopupsTest, TheWarningReplacesShortTexts) {
    const struct {
        std::string title, msg, shownTitle, shownMsg;
    } cases[] = {
        {"Oops", "", "Warning!", PopupNoConnectionCtr::kDefaultMessage},
        {"Offline", "short", "Offline", PopupNoConnectionCtr::kDefaultMessage},
        {"", "No network here", "Warning!", "No network here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + "|" + c.msg);
        session->showPopupNotConnection(c.title, c.msg);
        PopupNoConnectionCtr* warning = session->PopupLoseConnection.get();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->title.get()->text(), c.shownTitle);
        EXPECT_EQ(warning->msgtxt.get()->text(), c.shownMsg);
        // Ok hides the warning, so the next case has to bring it up again.
        buttonOf(warning->gameObject(), "Panel/Ok").press();
        EXPECT_FALSE(warning->gameObject().activeSelf());
    }
}

// The update prompt as the remote settings' update check raises it, from the stored update settings.
struct StoredUpdate {
    // In the cases below, status 2 gives the forced prompt and status 1 the optional one. Version
    // 1 shows nothing even with status 1.
    int version, status;
    // An empty link makes the Update button open the store page built from gameid; otherwise the
    // link is used.
    std::string gameid, link, title, des;
    void store() const {
        prefs().setInt("update_ver", version);
        prefs().setInt("update_status", status);
        prefs().setString("update_gameid", gameid);
        prefs().setString("update_link", link);
        prefs().setString("update_title", title);
        prefs().setString("update_des", des);
    }
    // The fallback values play no part after store(), which writes all six keys.
    static void raise(SDKManager& session) {
        session.showUpdate(prefs().getInt("update_ver", 2), prefs().getInt("update_status", 0),
                           prefs().getString("update_gameid", ""), prefs().getString("update_link", ""),
                           prefs().getString("update_title", ""), prefs().getString("update_des", ""));
    }
};

TEST_F(SdkPopupsTest, TheUpdatePromptShowsForcedOrOptionalFromTheStoredSettings) {
    const struct {
        const char* name;
        StoredUpdate update;
        bool shown, closeButton;
        std::string title;
        bool closesOnUpdate;
        std::vector<std::string> opened;
    } cases[] = {
        {"version 1 shows nothing", {1, 1, "com.x.game", "", "A new version", "Better sounds"}, false, false, "", false, {}},
        {"forced: no close button", {3, 2, "com.x.game", "", "Update now", "Required"}, true, false, "Update now",
         false, {"market://details?id=com.x.game"}},
        // The prompt is reused: a title too short to show keeps the one shown before.
        {"optional, with a link", {3, 1, "com.x.game", "https://example.com/get", "New", "Also"}, true, true,
         "Update now", true, {"https://example.com/get"}},
        {"optional, a link the prompt does not open", {4, 1, "com.x.game", "javascript:alert(1)", "", ""}, true, true,
         "Update now", true, {}},
    };
    // Case order matters, because one prompt serves them all and keeps its title: the later cases
    // expect "Update now" from the forced one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.update.store();
        StoredUpdate::raise(*session);
        UpdateGameController* prompt = session->updateGameController.get();
        // The prompt is made even when the version calls for nothing; it just stays inactive.
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->gameObject().parent(), updateLayer);
        EXPECT_EQ(prompt->gameObject().activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_TRUE(updateLayer->activeSelf());
        EXPECT_EQ(prompt->btClose.get()->activeSelf(), c.closeButton);
        EXPECT_EQ(prompt->txtTitle.get()->text(), c.title);
        // The list of opened addresses grows across cases, so only the entries added after this
        // point are compared.
        const size_t before = engine::Application::openedURLs().size();
        buttonOf(prompt->gameObject(), "Panel/Update").press();
        // A forced prompt stays up after Update is pressed, while an optional one closes, even
        // when its link was refused and nothing opened.
        EXPECT_EQ(prompt->gameObject().activeSelf(), !c.closesOnUpdate);
        const auto urls = engine::Application::openedURLs();
        EXPECT_EQ(std::vector<std::string>(urls.begin() + static_cast<long>(before), urls.end()), c.opened);
        // The forced prompt shows no close button, so the handler is called directly. For a prompt
        // already closed by Update, the call leaves it hidden.
        prompt->onclickClose();
        EXPECT_FALSE(prompt->gameObject().activeSelf());
        EXPECT_FALSE(updateLayer->activeSelf()) << "the prompt's layer hides with it";
    }
}

TEST_F(SdkPopupsTest, TheNoticeIsMadeOnceAndStretchedOverItsLayer) {
    session->showNotSupportIAP();
    GameObject* notice = session->PopupNotSupportIAP.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(notice->parent(), waitLayer);
    buttonOf(*notice, "Panel/Ok").press();
    // Ok only hides the notice; the second call must bring back the same object.
    EXPECT_FALSE(notice->activeSelf());
    session->showNotSupportIAP();
    EXPECT_EQ(session->PopupNotSupportIAP.get(), notice);
    EXPECT_TRUE(notice->activeSelf());
    const engine::RectTransform* rect = engine::RectTransform::of(*notice);
    // Anchors from (0, 0) to (1, 1) tie the notice's corners to those of its layer, so it follows
    // the layer's size.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 1.0f));
}

// The fixture is not used here because it registers the popup resources. The four calls each log
// one failure and leave their pointer null, so nothing half-made is kept.
TEST(SdkPopups, MissingResourcesShowNothingAndAreLogged) {
    testing_support::TestWorld world;
    GameObject& object = GameObject::create("SDKManager");
    object.setActive(false);
    SDKManager& session = object.addComponent<SDKManager>();
    session.flagShowSplashLoading = 2;
    object.setActive(true);
    EXPECT_FALSE(session.showRate());
    session.showPopupNotConnection("Title here", "Message here");
    // Version 3 with status 2 does show a prompt when the resources exist, so the null pointer
    // below comes from their absence and not from the settings.
    session.showUpdate(3, 2, "com.x.game", "", "", "");
    session.showNotSupportIAP();
    EXPECT_EQ(session.ratePopControl.get(), nullptr);
    EXPECT_EQ(session.PopupLoseConnection.get(), nullptr);
    EXPECT_EQ(session.updateGameController.get(), nullptr);
    EXPECT_EQ(session.PopupNotSupportIAP.get(), nullptr);
    EXPECT_EQ(world.log().containing("could not be made").size(), 4u);
}

}  // namespace
