// The AdMob adapter's normal banner and banner-native over the real bridge and the scripted controller:
// the show sent at once whether or not a banner is loaded, the walk over the waterfall (high-priority
// stop, restart on new units), the busy rule, the reload of a stale banner, hides, and paid events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdPlacementBase;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementNative;

inline JavaValue F(float v) { return JavaValue(v); }

const std::string kA = "ca-app-pub-9/a";
const std::string kB = "ca-app-pub-9/b";
const std::string kC = "ca-app-pub-9/c";

// One of the two formats: its controller code and commands, and the adapter's operations.
struct Format {
    const char* name;
    int32_t typeAds;
    const char* loadMethod;
    const char* showMethod;
    const char* hideMethod;
    const char* hideOther;  // the ad manager's line for the hide of the other banners
    std::string mygame::sdk::ObjectAdsCf::*remote;
    std::function<void(AdsAdmobMy&, const std::string&, AdCallBack)> load;
    std::function<bool(AdsAdmobMy&, const std::string&, int pos, AdCallBack)> show;
    std::function<AdPlacementBase*(AdsAdmobMy&, const std::string&)> record;
    std::function<bool&(AdPlacementBase&)> isShow;
};

const Format kBn{"banner", 0, "loadBanner", "showBanner", "hideBanner", "ads bn ads helper hide other=0",
                 &mygame::sdk::ObjectAdsCf::adCfPlacementBanner,
                 [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadBanner(p, cb); },
                 [](AdsAdmobMy& m, const std::string& p, int pos, AdCallBack cb) {
                     return m.showBanner(p, pos, 320, 50, cb, 1.5f, false);
                 },
                 [](AdsAdmobMy& m, const std::string& p) -> AdPlacementBase* { return m.dicPLBanner.find(p); },
                 [](AdPlacementBase& r) -> bool& { return static_cast<AdPlacementBanner&>(r).isShow; }};
const Format kBnNt{"banner-native", 10, "loadBnNt", "showBnNt", "hideBnNt", "ads bn ads helper hide other=20",
                   &mygame::sdk::ObjectAdsCf::adCfPlacementBnNt,
                   [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadBnNt(p, cb); },
                   [](AdsAdmobMy& m, const std::string& p, int pos, AdCallBack cb) {
                       return m.showBnNt(p, pos, 320, 50, cb, 1.5f);
                   },
                   [](AdsAdmobMy& m, const std::string& p) -> AdPlacementBase* { return m.dicPLBnNt.find(p); },
                   [](AdPlacementBase& r) -> bool& { return static_cast<AdPlacementNative&>(r).isShow; }};
const Format* const kFormats[] = {&kBn, &kBnNt};

// A world whose format has the remote placement "bn_home" with the units a, b, c and `priority`.
struct BannerWorld : AdapterWorld {
    const Format& format;
    explicit BannerWorld(const Format& f, int priority = 1) : format(f) {
        config().*format.remote = "bn_home," + std::to_string(priority) + "," + kA + ";" + kB + ";" + kC;
        step();
    }
    std::vector<std::string> ids() const { return loadedIds(format.loadMethod); }
    AdPlacementBase& home() { return *format.record(admob, "bn_home"); }
    void loaded(const std::string& id) { report("onLoaded", {I(format.typeAds), S("bn_home"), S(id)}); }
    void failed(const std::string& id) { report("onLoadFail", {I(format.typeAds), S("bn_home"), S(id), S("no fill")}); }
    size_t logged(const std::string& text) { return w.world.log().containing(text).size(); }
    // "bn_home" shown and loaded from unit a while shown.
    void showLoaded(States& s) {
        format.show(admob, "bn_home", 1, s.cb());
        loaded(kA);
    }
};

TEST(AdmobBanner, AShowWithNothingLoadedSendsTheShowThenLoadsWithTheSameCallback) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States s;
        EXPECT_FALSE(f->show(w.admob, "bn_home", 1, s.cb()));
        ASSERT_EQ(w.sent(f->showMethod).size(), 1u);
        const JavaArgs show = w.sent(f->showMethod)[0];
        EXPECT_EQ(show.at(0), S("bn_home"));
        EXPECT_EQ(show.at(1), I(1)) << "position";
        EXPECT_EQ(show.at(2), I(320)) << "width";
        EXPECT_EQ(show.at(3), I(50)) << "maximum height";
        EXPECT_EQ(w.ids(), (std::vector<std::string>{kA}));
        EXPECT_TRUE(w.home().isLoading);
        EXPECT_TRUE(s.got.empty());
        w.loaded(kA);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK})) << "the show's callback hears the load";
        EXPECT_EQ(w.helper.statusLoadBanner, 1) << "onBannerLoadOk";
    }
}

TEST(AdmobBanner, ALoadedShowAnswersShowAtOnceAndHidesTheOtherBanners) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States first, second;
        w.showLoaded(first);
        w.w.world.log().clear();
        EXPECT_TRUE(f->show(w.admob, "bn_home", 0, second.cb()));
        EXPECT_EQ(second.got, (std::vector<AD_State>{AD_State::AD_SHOW})) << "directly, within the show";
        EXPECT_EQ(w.sent(f->showMethod).back().at(1), I(0));
        EXPECT_EQ(w.logged(f->hideOther), 1u);
        EXPECT_EQ(w.ids().size(), 1u) << "a banner loaded while shown is not stale";
    }
    // The normal banner shown from a loaded unit counts as really shown again after a hide.
    {
        BannerWorld w(kBn);
        States s;
        w.showLoaded(s);
        w.admob.hideBanner();
        EXPECT_FALSE(w.admob.dicPLBanner.find("bn_home")->isRealShow);
        EXPECT_TRUE(w.admob.showBanner("bn_home", 1, 320, 50, s.cb(), 0.0f, false));
        EXPECT_TRUE(w.admob.dicPLBanner.find("bn_home")->isRealShow);
    }
    // The banner-native's show passes its refresh time, read at each show.
    BannerWorld w(kBnNt);
    States s;
    kBnNt.show(w.admob, "bn_home", 1, s.cb());
    mygame::sdk::PlayerPrefsBase::Instance().setInt("cf_bnnt_refresh", 45);
    kBnNt.show(w.admob, "bn_home", 1, s.cb());
    EXPECT_EQ(w.sent("showBnNt")[0].at(8), I(20)) << "default";
    EXPECT_EQ(w.sent("showBnNt")[1].at(8), I(45));
}

// Loaded events while the record is shown: the unit is marked, the reload clock starts, and the other
// banners are hidden when the ad manager is showing this format.
TEST(AdmobBanner, ALoadWhileShownMarksTheUnitOfTheEventAndHidesOthersForTheFormatOnScreen) {
    struct Case {
        const Format* format;
        int32_t bnCurrShow;
        size_t hides;
    };
    for (const Case c : {Case{&kBn, 0, 1}, Case{&kBn, 20, 0}, Case{&kBnNt, 20, 1}, Case{&kBnNt, 0, 0}}) {
        SCOPED_TRACE(std::string(c.format->name) + " bnCurrShow " + std::to_string(c.bnCurrShow));
        BannerWorld w(*c.format);
        w.helper.bnCurrShow = c.bnCurrShow;
        States s;
        c.format->show(w.admob, "bn_home", 1, s.cb());
        w.failed(kA);
        w.w.world.log().clear();
        w.loaded(kB);
        EXPECT_FALSE(w.home().adECPM.list[0].isLoaded);
        EXPECT_TRUE(w.home().adECPM.list[1].isLoaded);
        EXPECT_EQ(w.home().adECPM.list[1].timeShow, mygame::sdk::SdkUtil::CurrentTimeMilis() / 1000);
        EXPECT_EQ(w.admob.tShowBannerNm, 0.0f);
        EXPECT_EQ(w.logged(c.format->hideOther), c.hides);
        if (c.format == &kBn) {
            EXPECT_TRUE(w.admob.dicPLBanner.find("bn_home")->isRealShow);
        }
    }
    // A late report of an earlier unit marks that unit, not the one the walk moved on to.
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        w.admob.bnnmisnew = w.admob.bnntisnew = false;
        States s;
        f->load(w.admob, "bn_home", s.cb());
        w.failed(kA);
        w.loaded(kA);
        EXPECT_TRUE(w.home().adECPM.list[0].isLoaded);
        EXPECT_FALSE(w.home().adECPM.list[1].isLoaded);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    }
}

// A stale banner (a unit that never loaded while shown, or one shown longer than timeReloadBanner) is
// reloaded by the show through the reload routine: loading at once, the top unit 0.1 s later.
TEST(AdmobBanner, AShowOfAStaleBannerReloadsItFromTheTopUnit) {
    struct Case {
        const char* what;
        bool loadWhileShown;
        int64_t ageSeconds;
        bool reload;
    };
    const Case cases[] = {
        {"loaded while hidden (timeShow 0)", false, 0, true},
        {"loaded while shown, fresh", true, 59, false},
        {"loaded while shown, older than timeReloadBanner", true, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerWorld w(kBn);
        w.config().timeReloadBanner = 60;
        States s;
        w.admob.loadBanner("bn_home", s.cb());
        if (c.loadWhileShown) w.admob.showBanner("bn_home", 1, 320, 50, nullptr, 0.0f, false);
        w.failed(kA);
        w.loaded(kB);
        w.w.world.clock().advanceSeconds(static_cast<double>(c.ageSeconds));
        EXPECT_TRUE(w.admob.showBanner("bn_home", 1, 320, 50, s.cb(), 0.0f, false));
        EXPECT_EQ(s.got.back(), AD_State::AD_SHOW);
        auto& home = *w.admob.dicPLBanner.find("bn_home");
        EXPECT_EQ(home.isLoading, c.reload);
        const size_t before = w.ids().size();
        w.w.world.advance(0.05);
        EXPECT_EQ(w.ids().size(), before) << "not before 0.1 s";
        w.w.world.advance(0.1);
        if (c.reload) {
            ASSERT_EQ(w.ids().size(), before + 1);
            EXPECT_EQ(w.ids().back(), kA) << "from the top unit";
            EXPECT_EQ(w.admob.tShowBannerNm, -1.0f);
        } else {
            EXPECT_EQ(w.ids().size(), before);
        }
    }
}

// A high-priority show stops its walk once the high-priority units failed; an ordinary one walks on to
// the last unit and tells the ad manager the banner failed. Both answer one queue pass later.
TEST(AdmobBanner, AHighPriorityShowStopsAtItsUnitsAndAFullWalkReportsTheFailure) {
    for (const bool highP : {true, false}) {
        SCOPED_TRACE(highP ? "highP" : "full walk");
        BannerWorld w(kBn, 0);
        States s;
        EXPECT_FALSE(w.admob.showBanner("bn_home", 1, 320, 50, s.cb(), 0.0f, highP));
        w.failed(kA);
        if (highP) {
            EXPECT_EQ(w.ids(), (std::vector<std::string>{kA}));
            EXPECT_EQ(w.home().adECPM.idxCurrEcpm, 0);
            EXPECT_FALSE(w.home().isLoading);
        } else {
            w.failed(kB);
            w.failed(kC);
            EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kB, kC}));
        }
        w.step();
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        EXPECT_EQ(w.helper.statusLoadBanner, highP ? 0 : -1) << "onBannerLoadFail only after the full walk";
        w.w.world.advance(2.0);
        EXPECT_EQ(s.got.size(), 1u);
    }
}

// A load that starts between a failure and its queued answer is not answered by that failure: the new
// walk answers every callback once.
TEST(AdmobBanner, AFailureQueuedBeforeANewLoadAnswersNothingOfIt) {
    BannerWorld w(kBn, 0);
    States shown, later;
    w.admob.showBanner("bn_home", 1, 320, 50, shown.cb(), 0.0f, true);
    android::invokeProxy(JavaValue(w.w.java.proxies(kListener).at(0)), "onLoadFail",
                         {I(0), S("bn_home"), S(kA), S("no fill")});
    mygame::sdk::AdsProcessCB::Instance().Enqueue([&] { w.admob.loadBanner("bn_home", later.cb()); });
    w.step();
    EXPECT_TRUE(shown.got.empty());
    EXPECT_TRUE(later.got.empty());
    EXPECT_EQ(w.helper.statusLoadBanner, 0);
    EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kA}));
    w.loaded(kA);
    w.w.world.advance(1.0);
    EXPECT_EQ(shown.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    EXPECT_EQ(later.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
}

// New units from a remote list (the format's flag set): the first failure of a walk restarts at the top
// unit, once. The two formats keep their own flags.
TEST(AdmobBanner, NewUnitsRestartTheWalkAtTheTopOnceAndEachFormatHasItsOwnFlag) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States s;
        w.admob.bnnmisnew = w.admob.bnntisnew = false;
        f->load(w.admob, "bn_home", s.cb());
        (f == &kBn ? w.admob.bnnmisnew : w.admob.bnntisnew) = true;
        // A show of the other format in between does not consume this one's flag.
        if (f == &kBn) w.admob.showBnNt("bn_home", 1, 320, 50, nullptr, 0.0f);
        else w.admob.showBanner("bn_home", 1, 320, 50, nullptr, 0.0f, false);
        w.failed(kA);
        w.failed(kA);
        EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kA, kB}));
        EXPECT_FALSE(f == &kBn ? w.admob.bnnmisnew : w.admob.bnntisnew);
    }
}

// Every stored load callback is answered exactly once: a load on a loaded record at once, a load while
// one runs when it ends, a load of an unknown placement or of one without units with a failure.
TEST(AdmobBanner, EveryLoadIsAnsweredOnce) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States first, joined, again, unknown;
        f->load(w.admob, "bn_home", first.cb());
        f->load(w.admob, "bn_home", joined.cb());
        EXPECT_EQ(w.ids().size(), 1u) << "no second walk";
        w.loaded(kA);
        f->load(w.admob, "bn_home", again.cb());
        EXPECT_EQ(again.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK})) << "at once";
        EXPECT_EQ(w.ids().size(), 1u);
        w.w.world.advance(2.0);
        EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        EXPECT_EQ(joined.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        EXPECT_EQ(again.got.size(), 1u);
    }
    // A placement with no record and no fall-back (the tables are built by the first frame), and a
    // record without units.
    AdapterWorld w;
    for (const Format* f : kFormats) {
        States s;
        f->load(w.admob, "bn_none", s.cb());
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL})) << f->name;
    }
    w.step();
    w.admob.dicPLBanner.add("bn_empty");
    w.admob.dicPLBnNt.add("bn_empty");
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        States s;
        f->load(w.admob, "bn_empty", s.cb());
        w.w.world.advance(1.0);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        States shown;
        EXPECT_FALSE(f->show(w.admob, "bn_empty", 1, shown.cb()));
        w.w.world.advance(1.0);
        EXPECT_EQ(shown.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        EXPECT_TRUE(w.sent(f->showMethod).empty()) << "nothing to show: nothing sent";
        EXPECT_TRUE(w.sent(f->loadMethod).empty());
    }
}

// A show while a load runs keeps its callback for that load and answers false.
TEST(AdmobBanner, AShowDuringALoadWaitsForIt) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States load, show;
        f->load(w.admob, "bn_home", load.cb());
        EXPECT_FALSE(f->show(w.admob, "bn_home", 2, show.cb()));
        EXPECT_EQ(w.sent(f->showMethod).size(), 1u);
        EXPECT_EQ(w.ids().size(), 1u);
        w.loaded(kA);
        EXPECT_EQ(load.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        EXPECT_EQ(show.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    }
}

// Hides and destroys: the marks cleared on every record of the format, the controller's hide sent; a
// destroyed normal banner loads again on the next load.
TEST(AdmobBanner, HideAndDestroyClearTheMarksAndSendTheHide) {
    BannerWorld w(kBn);
    States s;
    w.showLoaded(s);
    w.admob.showBnNt("bn_default", 1, 320, 50, nullptr, 0.0f);
    auto& home = *w.admob.dicPLBanner.find("bn_home");
    w.admob.hideBnNt();
    EXPECT_TRUE(home.isShow) << "hiding the banner-native leaves the normal banner wanted";
    for (const auto& r : w.admob.dicPLBnNt.records()) EXPECT_FALSE(r->isShow);
    EXPECT_EQ(w.sent("hideBnNt").size(), 1u);
    w.admob.hideBanner();
    EXPECT_FALSE(home.isShow);
    EXPECT_FALSE(home.isRealShow);
    EXPECT_TRUE(home.isloaded);
    w.admob.destroyBanner();
    EXPECT_FALSE(home.isloaded);
    EXPECT_EQ(w.sent("hideBanner").size(), 2u) << "the destroy sends the controller's hide";
    EXPECT_TRUE(w.sent("destroyBanner").empty());
    w.admob.loadBanner("bn_home", s.cb());
    EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kA}));
    w.admob.destroyBnNt();
    EXPECT_EQ(w.sent("hideBnNt").size(), 2u);
}

// The first impression after new units drops the loaded mark once, so the next load picks them up.
TEST(AdmobBanner, TheFirstImpressionWithNewUnitsLetsTheNextLoadLoadAgain) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        States s;
        f->load(w.admob, "bn_home", s.cb());
        w.loaded(kA);
        (f == &kBn ? w.admob.bnnmisnew : w.admob.bnntisnew) = true;
        w.report("onImpresstion", {I(f->typeAds), S("bn_home"), S(kA)});
        EXPECT_FALSE(w.home().isloaded);
        f->load(w.admob, "bn_home", s.cb());
        w.loaded(kA);
        (f == &kBn ? w.admob.bnnmisnew : w.admob.bnntisnew) = true;
        w.report("onImpresstion", {I(f->typeAds), S("bn_home"), S(kA)});
        EXPECT_TRUE(w.home().isloaded) << "once per record";
        EXPECT_EQ(w.ids().size(), 2u);
    }
}

TEST(AdmobBanner, PaidEventsReportTheirRevenueCodeAndCountTheImpression) {
    struct Case {
        const Format* format;
        const char* typeAds;
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{&kBn, "typeAds=0", "show_ads_bn", "show_ads_bn_nm_0"},
                         Case{&kBnNt, "typeAds=12", "show_ads_nt", "show_ads_nt_bn"}}) {
        SCOPED_TRACE(c.format->name);
        BannerWorld w(*c.format);
        w.report("onPaidEvent", {I(c.format->typeAds), S("bn_home"), S(kA), I(1), S("USD"), L(4567)});
        EXPECT_TRUE(w.w.world.log().contains(std::string(c.typeAds) + ", adunitId=" + kA +
                                             ", precisionType=1, currencyCode=USD valueMicros=4567"));
        EXPECT_EQ(eventCount(c.first), 1);
        EXPECT_EQ(eventCount(c.second), 1);
    }
}

// A click comes on the controller's thread; its work is done on the main thread in the next frame.
TEST(AdmobBanner, AClickReachesTheSessionOnTheMainThread) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        BannerWorld w(*f);
        const JavaValue listener(w.w.java.proxies(kListener).at(0));
        android::invokeProxy(listener, "onClick", {I(f->typeAds), S("bn_home"), S(kA)});
        const std::string line = std::string(f == &kBn ? "ads bn bn_home admobmy OnBannerClick"
                                                       : "ads bnnt bn_home admobmy OnBnNtClick");
        EXPECT_FALSE(w.w.world.log().contains(line)) << "not on the calling thread";
        w.step();
        EXPECT_TRUE(w.w.world.log().contains(line));
        engine::destroy(w.admob.gameObject());
        w.step();
        w.w.world.log().clear();
        android::invokeProxy(listener, "onClick", {I(f->typeAds), S("bn_home"), S(kA)});
        w.step();
        EXPECT_FALSE(w.w.world.log().contains(line)) << "the adapter went";
    }
}

}  // namespace
