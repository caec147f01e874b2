// The AdMob adapter's native full-screen and multi-native full-screen ads over the real bridge and the
// scripted controller: each waterfall walked in order with its retry and its own new-ids flag, the
// options each load and show sends (all-in-one, the close button's timings), the states of
// a show reported once and in order, the paid events and the clicks from the controller's thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdPlacementFull;

// The walk passes over an id such as "bad-unit-1", so the ids used here have the look of AdMob
// units.
const std::string kA = "ca-app-pub-9/a";
const std::string kB = "ca-app-pub-9/b";
const std::string kC = "ca-app-pub-9/c";

// One of the two formats: its controller code and commands, and the adapter's operations.
struct Format {
    const char* name;
    // First argument of each controller event. Both formats' events arrive through one listener,
    // so for the same placement and unit this number is what tells them apart.
    int32_t code;
    const char* loadMethod;
    const char* showMethod;
    // The config field with this format's remote list, as a member pointer so that a test can
    // replace one format's list and leave the other's alone.
    std::string mygame::sdk::ObjectAdsCf::*remote;
    std::function<void(AdsAdmobMy&, const std::string&, AdCallBack)> load;
    // A show with no options of note.
    std::function<bool(AdsAdmobMy&, const std::string&, AdCallBack)> show;
    // 1 while an ad is ready, 0 once a show has used it up.
    std::function<int(AdsAdmobMy&, const std::string&)> loaded;
    // Passes the name to the table as it is, so the tests give the full key "full_home" here, not
    // the "home" that loads and shows accept.
    std::function<AdPlacementFull*(AdsAdmobMy&, const std::string&)> record;
    bool AdsAdmobMy::*isNew;
};

const Format kNative{"native", 3, "loadNativeFull", "showNativeFull", &mygame::sdk::ObjectAdsCf::adCfPlacementNtFull,
                     [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadNativeFull(p, cb); },
                     [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) {
                         // The second flag marks a second show, 3 and 1 are the close button's
                         // timings, and the last flag is whether the button is there.
                         return m.showNativeFull(p, false, false, 3, 1, false, cb);
                     },
                     [](AdsAdmobMy& m, const std::string& p) { return m.getNativeFullLoaded(p); },
                     [](AdsAdmobMy& m, const std::string& p) { return m.dicPLNtFull.find(p); },
                     &AdsAdmobMy::nativefullisnew};
const Format kMulti{"multi-native", 9, "loadMultiNtFull", "showMultiNtFull",
                    &mygame::sdk::ObjectAdsCf::adCfPlacementMNtFull,
                    [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadMultiNtFull(p, false, cb); },
                    [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) {
                        // The first flag is the all-in-one choice and 3 the close time; these two
                        // go to the controller.
                        return m.showMultiNtFull(p, false, 3, false, cb);
                    },
                    [](AdsAdmobMy& m, const std::string& p) { return m.getMultiNtFullLoaded(p); },
                    [](AdsAdmobMy& m, const std::string& p) { return m.dicPLMultiNtFull.find(p); },
                    &AdsAdmobMy::multintfullisnew};
// Tests tell the formats apart by address (g == f, c.format == &kMulti), so refer to these two
// objects and don't copy them.
const Format* const kFormats[] = {&kNative, &kMulti};

// Both formats with the remote placement "full_home" holding the units a, b, c (a and b high priority).
struct NtWorld : AdapterWorld {
    // A remote list reads name, number, then the units joined by ";".
    explicit NtWorld(const std::string& remote = "full_home,1," + kA + ";" + kB + ";" + kC) {
        config().adCfPlacementNtFull = remote;
        config().adCfPlacementMNtFull = remote;
        // The lists must be set before this step, in which the adapter builds its tables. A list
        // changed later is picked up through checkFloorInitRemote.
        step();
    }
    std::vector<std::string> ids(const Format& f) const { return loadedIds(f.loadMethod); }
    // The adapter has acted on the event by the time this returns, so a test can look at the
    // answer, or at the next unit's request after failed(), without a step of its own.
    void loaded(const Format& f, const std::string& pl, const std::string& id) {
        report("onLoaded", {I(f.code), S(pl), S(id)});
    }
    void failed(const Format& f, const std::string& pl, const std::string& id) {
        report("onLoadFail", {I(f.code), S(pl), S(id), S("no fill")});
    }
    void event(const Format& f, const std::string& method, const std::string& pl = "full_home") {
        // A failed show carries the error text as a fourth argument; the other events end with the
        // unit.
        if (method == "onShowFail") report(method, {I(f.code), S(pl), S(kA), S("show error")});
        else report(method, {I(f.code), S(pl), S(kA)});
    }
    // Asks for "home" but reports for "full_home", the name the adapter sent. Afterwards the ad of
    // unit a is ready and s has had its answer.
    void loadHome(const Format& f, States& s) {
        f.load(admob, "home", s.cb());
        loaded(f, "full_home", kA);
    }
};

TEST(AdmobNativeFull, EachUnitIsTriedInOrderThenTheLoadFailsAfterTheRetry) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        NtWorld w;
        States s;
        f->load(w.admob, "home", s.cb());  // "full_" is put in front
        // Each failure makes the adapter ask for the next unit at once: a's brings b, b's brings
        // c. After c's the list is used up and the retry wait begins.
        w.failed(*f, "full_home", kA);
        w.failed(*f, "full_home", kB);
        w.failed(*f, "full_home", kC);
        EXPECT_EQ(w.ids(*f), (std::vector<std::string>{kA, kB, kC}));
        EXPECT_EQ(w.sent(f->loadMethod)[0].at(0), S("full_home"));
        States joined;
        f->load(w.admob, "full_home", joined.cb());  // during the retry wait: joins
        // 0.9 s and then 0.2 s bracket the wait of about one second: no answer at 0.9 s, the
        // failure by 1.1 s.
        w.w.world.advance(0.9);
        EXPECT_TRUE(s.got.empty());
        w.w.world.advance(0.2);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        EXPECT_EQ(joined.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        // Neither the joined load nor the end of the wait asked for a unit again.
        EXPECT_EQ(w.ids(*f).size(), 3u);
    }
}

TEST(AdmobNativeFull, AnAdFromAHighPriorityUnitStillAnswersOne) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        NtWorld w;
        States s;
        w.loadHome(*f, s);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        // Unit a is high priority and the query returns a number, so this pins the plain 1. It
        // also shows that the short name finds the "full_home" record.
        EXPECT_EQ(f->loaded(w.admob, "home"), 1);
    }
}

TEST(AdmobNativeFull, LoadsSkipUnitsThatAreNotAdmobUnitsAndSendTheAllInOneChoiceWithEveryAttempt) {
    // The odd unit stands first, so the first request shows whether it was skipped: it must
    // already be for a.
    NtWorld w("full_home,-1,bad-unit-1;" + kA + ";" + kB);
    States s;
    w.admob.loadNativeFull("home", s.cb());
    w.failed(kNative, "full_home", kA);
    EXPECT_EQ(w.sent("loadNativeFull"), (std::vector<JavaArgs>{{S("full_home"), S(kA)}, {S("full_home"), S(kB)}}));
    for (bool allIn1 : {true, false}) {
        SCOPED_TRACE(allIn1 ? "all in one" : "separate");
        // Both rounds share one world and its list of sent commands. The second round starts with
        // two already there and must check only its own two.
        const size_t before = w.sent("loadMultiNtFull").size();
        States m;
        w.admob.loadMultiNtFull("home", allIn1, m.cb());
        w.failed(kMulti, "full_home", kA);
        w.failed(kMulti, "full_home", kB);
        // Lets the retry wait run out, so that the next round starts a walk of its own instead of
        // joining this one.
        w.w.world.advance(1.1);
        EXPECT_EQ(m.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        const std::vector<JavaArgs> sent = w.sent("loadMultiNtFull");
        ASSERT_EQ(sent.size(), before + 2);
        // Argument 2 follows the placement and the unit. The request for b, made by the walk
        // itself, must repeat the choice given with the load.
        for (size_t i = before; i < sent.size(); ++i) EXPECT_EQ(sent[i].at(2), B(allIn1));
    }
}

// A fresh list of one format restarts only that format's walk.
TEST(AdmobNativeFull, ANewListRestartsOnlyItsOwnFormatsWalk) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(std::string("new ") + f->name + " list");
        NtWorld w;
        States nt, mnt;
        kNative.load(w.admob, "home", nt.cb());
        kMulti.load(w.admob, "home", mnt.cb());
        w.failed(kNative, "full_home", kA);
        w.failed(kMulti, "full_home", kA);
        // The new list keeps a, b and c in place and adds a fourth unit, so a restart shows as a
        // third request for a, where a walk that goes on asks for c.
        w.config().*f->remote = "full_home,1," + kA + ";" + kB + ";" + kC + ";ca-app-pub-9/d";
        w.admob.checkFloorInitRemote();
        // Both walks are waiting on b here. The flag is up, but it takes effect at the next
        // failure.
        ASSERT_TRUE(w.admob.*f->isNew);
        w.failed(kNative, "full_home", kB);
        w.failed(kMulti, "full_home", kB);
        for (const Format* g : kFormats) {
            // With a new native list, native asks a, b, a while multi-native asks a, b, c; with a
            // new multi-native list it is the other way round.
            const std::string third = g == f ? kA : kC;
            EXPECT_EQ(w.ids(*g), (std::vector<std::string>{kA, kB, third})) << g->name;
        }
    }
}

// The controller receives the placement, the close button's presence and timings (native) or the
// all-in-one choice and the close time (multi-native), as asked.
TEST(AdmobNativeFull, ShowsPassTheirOptionsAndCloseButtonTimings) {
    struct Case {
        const Format* format;
        std::function<bool(AdsAdmobMy&, AdCallBack)> show;
        JavaArgs expected;
    };
    // The native button flag comes last in the call but goes out ahead of the timings: (3, 0,
    // true) is sent as true, 3, 0. The first native flag and the last multi-native one are each
    // set once, to show that they don't reach the controller.
    const Case cases[] = {
        {&kNative, [](AdsAdmobMy& m, AdCallBack cb) { return m.showNativeFull("home", false, false, 3, 0, true, cb); },
         {S("full_home"), B(true), I(3), I(0)}},
        {&kNative, [](AdsAdmobMy& m, AdCallBack cb) { return m.showNativeFull("home", true, false, 5, 2, false, cb); },
         {S("full_home"), B(false), I(5), I(2)}},
        {&kMulti, [](AdsAdmobMy& m, AdCallBack cb) { return m.showMultiNtFull("home", true, 4, false, cb); },
         {S("full_home"), B(true), I(4)}},
        {&kMulti, [](AdsAdmobMy& m, AdCallBack cb) { return m.showMultiNtFull("home", false, 0, true, cb); },
         {S("full_home"), B(false), I(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->name);
        NtWorld w;
        States load, shown;
        w.loadHome(*c.format, load);
        // The controller has to be scripted to accept; without this answer the show returns false,
        // as in the refusal test below.
        w.w.java.answer(kController, c.format->showMethod, true);
        ASSERT_TRUE(c.show(w.admob, shown.cb()));
        EXPECT_EQ(w.sent(c.format->showMethod), (std::vector<JavaArgs>{c.expected}));
        // The first show has not been dismissed, so a second one is turned down even though the
        // controller would accept it.
        EXPECT_FALSE(c.show(w.admob, nullptr)) << "showing";
    }
}

TEST(AdmobNativeFull, EveryStateOfAShowReachesTheCallerOnceAndInOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> events;
        std::vector<AD_State> states;
    };
    // The impression adds no state of its own, so three events give two states. After a failed
    // show the caller has had its last answer, and the late dismissal adds nothing.
    const Case cases[] = {
        {"shown and closed", {"onShowed", "onImpresstion", "onDismissed"}, {AD_State::AD_SHOW, AD_State::AD_CLOSE}},
        {"failed, then a stray close", {"onShowFail", "onDismissed"}, {AD_State::AD_SHOW_FAIL}},
    };
    for (const Format* f : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f->name) + ": " + c.what);
            NtWorld w;
            // Asks for a new load once a show is over; the preload check at the end depends on it.
            w.helper.isFullLoadWhenClose = true;
            States load, shown;
            w.loadHome(*f, load);
            w.w.java.answer(kController, f->showMethod, true);
            ASSERT_TRUE(f->show(w.admob, "home", shown.cb()));
            for (const char* e : c.events) w.event(*f, e);
            w.step();
            EXPECT_EQ(shown.got, c.states);
            // The ad is spent whether it was shown or failed to show.
            EXPECT_EQ(f->loaded(w.admob, "home"), 0);
            // By 2.1 s the adapter has asked the helper for the next load under the full name,
            // after a failed show as well as after a closed one.
            w.w.world.advance(2.1);
            ASSERT_FALSE(w.helper.preloads.empty());
            EXPECT_EQ(w.helper.preloads[0].operation, "loadFull4ThisTurn");
            EXPECT_EQ(w.helper.preloads[0].placement, "full_home");
        }
    }
}

TEST(AdmobNativeFull, AShowTheControllerRefusesAnswersFalseAndKeepsTheAd) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        NtWorld w;
        States load, shown;
        w.loadHome(*f, load);
        // No answer is scripted for the show command, so the controller refuses.
        EXPECT_FALSE(f->show(w.admob, "home", shown.cb()));
        // The record must not stay marked as showing, or the ad it still holds could not be shown
        // later.
        EXPECT_FALSE(f->record(w.admob, "full_home")->getShowing());
        EXPECT_EQ(f->loaded(w.admob, "home"), 1);
        // With no show under way, a dismissal has no caller to tell.
        w.event(*f, "onDismissed");
        w.step();
        EXPECT_TRUE(shown.got.empty());
    }
}

// A "full_2_" name: the native table's own "full_2_default" twin (its own load state), and the
// multi-native table's "full_default".
TEST(AdmobNativeFull, ASecondLineNameFindsTheNativeTwinAndTheMultiNativeDefault) {
    NtWorld w;
    States s;
    w.admob.loadNativeFull("full_2_level", s.cb());
    w.admob.loadMultiNtFull("full_2_level", false, s.cb());
    EXPECT_EQ(w.sent("loadNativeFull").at(0).at(0), S("full_2_default"));
    EXPECT_EQ(w.sent("loadMultiNtFull").at(0).at(0), S("full_default"));
    // Answers with whichever unit was asked for first, since the default placement has its own
    // units and not a, b, c.
    w.loaded(kNative, "full_2_default", w.ids(kNative).at(0));
    EXPECT_TRUE(w.admob.dicPLNtFull.find("full_2_default")->isloaded);
    EXPECT_FALSE(w.admob.dicPLNtFull.find("full_default")->isloaded);
}

// Paid events report typeAds 3 for both formats; the counters are left out while the last native
// full-screen show was a second show, for a multi-native impression too.
TEST(AdmobNativeFull, PaidEventsReportTypeThreeAndCountOnlyAFirstShow) {
    struct Case {
        const Format* format;
        bool nativeShow2;
        int expected;
    };
    const Case cases[] = {{&kNative, false, 1}, {&kNative, true, 0}, {&kMulti, false, 1}, {&kMulti, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format->name) + (c.nativeShow2 ? " after a second native show" : ""));
        NtWorld w;
        States load;
        // A native show comes first in the multi-native cases too, because the flag under test is
        // the one that show leaves behind.
        w.loadHome(kNative, load);
        w.w.java.answer(kController, "showNativeFull", true);
        ASSERT_TRUE(w.admob.showNativeFull("home", false, c.nativeShow2, 3, 1, false, nullptr));
        // Ends the native show but not its second-show flag, which still decides the counting
        // below.
        w.event(kNative, "onDismissed");
        if (c.format == &kMulti) {
            w.loadHome(kMulti, load);
            w.w.java.answer(kController, "showMultiNtFull", true);
            ASSERT_TRUE(w.admob.showMultiNtFull("home", false, 3, false, nullptr));
        }
        // The ad came from a but the event names b, so the log line proves that the unit is taken
        // from the event. The amount does not fit in 32 bits, so a narrowed value would show.
        w.report("onPaidEvent", {I(c.format->code), S("full_home"), S(kB), I(3), S("USD"), L(987654321012)});
        // Expected in all four cases: a second show leaves out the counters, not the report.
        EXPECT_TRUE(w.w.world.log().contains("typeAds=3, adunitId=" + kB + ", precisionType=3, currencyCode=USD valueMicros=987654321012"));
        for (const char* name : {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_0_nt"})
            EXPECT_EQ(eventCount(name), c.expected) << name;
    }
}

// A click arrives on the controller's thread; its analytics event is logged from the main thread, by the
// second-show flag as it is there.
TEST(AdmobNativeFull, AClickFromTheControllersThreadLogsItsEventOnTheMainThread) {
    struct Case {
        const Format* format;
        bool isFullNt2;
        const char* event;
        const char* other;
    };
    // The flag chooses the name for native clicks only; a multi-native click keeps the first-show
    // name even with the flag set.
    const Case cases[] = {
        {&kNative, false, "show_ads_full_nt_click", "show_ads_full2_nt_click"},
        {&kNative, true, "show_ads_full2_nt_click", "show_ads_full_nt_click"},
        {&kMulti, true, "show_ads_full_nt_click", "show_ads_full2_nt_click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format->name) + (c.isFullNt2 ? " second show" : ""));
        NtWorld w;
        // Starts with the opposite value, so reading the flag on the controller's thread would log
        // the other event's name.
        w.admob.isFullNt2 = !c.isFullNt2;
        // Calls the listener directly from a real second thread, so nothing runs the main thread's
        // queue until the step below.
        std::thread java([&] {
            android::invokeProxy(JavaValue(w.w.java.proxies(kListener).at(0)), "onClick",
                                 {I(c.format->code), S("full_home"), S(kA)});
        });
        // Joined before the checks, so the click has been handed over in full and a count of 0
        // means queued, not still on its way.
        java.join();
        EXPECT_EQ(eventCount(c.event) + eventCount(c.other), 0) << "nothing logged off the main thread";
        w.admob.isFullNt2 = c.isFullNt2;  // what the main thread holds when the queued work runs
        w.step();
        EXPECT_EQ(eventCount(c.event), 1);
        EXPECT_EQ(eventCount(c.other), 0);
    }
}

TEST(AdmobNativeFull, AClickAfterTheAdapterWentDoesNothing) {
    NtWorld w;
    engine::destroy(w.admob.gameObject());
    // Lets the destruction finish before the click comes in.
    w.step();
    std::thread java([&] {
        // The Java side still holds the listener after the adapter has gone, so a late call can
        // still reach it.
        android::invokeProxy(JavaValue(w.w.java.proxies(kListener).at(0)), "onClick",
                             {I(kNative.code), S("full_home"), S(kA)});
    });
    java.join();
    // A click logs only when queued work runs, so without this step the count would be 0 whatever
    // the adapter did.
    w.step();
    EXPECT_EQ(eventCount("show_ads_full_nt_click"), 0);
}

}  // namespace
