// The product run as a process: how a signal during start-up ends a run, and what it refuses at start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/audio/WavFile.h"
#include "platform/engine/ui/Png.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;

namespace {

struct HostRun {
    int status = -1;        // the exit status, or -1 when the process did not exit by itself in time
    std::string out, err;
};

// Runs the product with `args`. With `signalAfterFirstLog`, SIGTERM goes to it as soon as it writes its
// first log line: while it is still starting up. A process still running after `limit` is killed.
HostRun runHost(const std::vector<std::string>& args, bool signalAfterFirstLog = false,
            std::chrono::seconds limit = std::chrono::seconds(60)) {
    static std::atomic<int> counter{0};
    const fs::path outFile = fs::temp_directory_path() /
                             ("loopstage-host-out-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    int errPipe[2];
    if (::pipe(errPipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(errPipe[0]);
        std::vector<char*> argv;
        std::string program = LOOPSTAGE_HOST_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    HostRun run;
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{errPipe[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(errPipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.err.append(buffer, static_cast<size_t>(n));
        if (signalAfterFirstLog && !signalled && run.err.find('\n') != std::string::npos) {
            ::kill(child, SIGTERM);
            signalled = true;
        }
    }
    ::close(errPipe[0]);
    // The standard error closes as the process exits; it may take a moment more to be reaped. Its pidfd
    // becomes readable when it has exited: wait for that, up to the deadline.
    int status = 0;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidfd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{pidfd, POLLIN, 0};
        if (left.count() > 0) ::poll(&p, 1, static_cast<int>(left.count()));
        ::close(pidfd);
    }
    const pid_t reaped = ::waitpid(child, &status, WNOHANG);
    if (reaped == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    } else if (reaped == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    std::ifstream in(outFile);
    run.out.assign(std::istreambuf_iterator<char>(in), {});
    std::error_code ec;
    fs::remove(outFile, ec);
    return run;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("loopstage-host-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

TEST_F(HostTest, ASignalDuringStartUpEndsTheRunWithItsSummaryAndTheWavInPlace) {
    const fs::path wav = folder_ / "out" / "mix.wav";
    // Real time, and far longer than the test waits: only the signal can end this run in time.
    const HostRun run = runHost({"--data-dir", (folder_ / "data").string(), "--log-level", "debug", "--seconds", "600",
                             "--wav", wav.string()},
                            true, std::chrono::seconds(90));
    ASSERT_EQ(run.status, 0) << "the run did not end after the signal\n" << run.err.substr(0, 2000);
    EXPECT_EQ(run.out.rfind("loopstage: frames=", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" wav=" + wav.string()), std::string::npos) << run.out;
    ASSERT_TRUE(fs::is_regular_file(wav));
    const auto clip = engine::WavFile::read(wav);
    EXPECT_TRUE(clip.ok()) << clip.error();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(wav.parent_path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"mix.wav"}) << "a temporary file was left behind";
}

TEST_F(HostTest, WhatCannotBeKeptOrReadIsNamedAtStart) {
    const fs::path data = folder_ / "data";
    fs::create_directories(data / "settings.db");  // a folder where the settings file would be
    const fs::path plainFile = folder_ / "plain";
    std::ofstream(plainFile) << "a file";
    const fs::path fifo = folder_ / "mix.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path goodData = folder_ / "good";
    const fs::path badAdNetworks = folder_ / "ad-networks.json";
    std::ofstream(badAdNetworks) << R"({"admob": {"default": {"latency": -1}}})";

    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"settings.db is a folder", {"--data-dir", data.string()}, 1, (data / "settings.db").string() + "' is not a file"},
        {"the data folder is under a file", {"--data-dir", (plainFile / "data").string()}, 1, plainFile.string()},
        {"the WAV file is a pipe", {"--data-dir", goodData.string(), "--wav", fifo.string()}, 1, "not a regular file"},
        {"the conversion data is a device", {"--data-dir", goodData.string(), "--conversion-data", "/dev/zero"}, 0,
         "'/dev/zero': it is not a regular file"},
        {"the screenshot folder is a file", {"--data-dir", goodData.string(), "--screenshots", plainFile.string()}, 2,
         "--screenshots: '" + plainFile.string() + "' is not a folder"},
        {"the screenshot folder is under a file",
         {"--data-dir", goodData.string(), "--screenshots", (plainFile / "shots").string()}, 1,
         "cannot make the folder '" + (plainFile / "shots").string() + "'"},
        {"no such demo", {"--data-dir", goodData.string(), "--demo", "home"}, 2, "--demo: 'home' is not a demo"},
        {"the ad networks' file is not a simulation", {"--data-dir", goodData.string(), "--ad-networks", badAdNetworks.string()},
         2, "loopstage: --ad-networks '" + badAdNetworks.string() + "': admob.default.latency: -1 is not a number of seconds"},
        {"no ad networks' file", {"--data-dir", goodData.string(), "--ad-networks", (folder_ / "none.json").string()}, 2,
         "--ad-networks: '" + (folder_ / "none.json").string() + "' does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (const char* a : {"--fast", "--seconds", "0.1"}) args.emplace_back(a);
        const HostRun run = runHost(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.empty(), c.status != 0) << run.out;
    }
    EXPECT_TRUE(fs::is_directory(data / "settings.db"));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace

namespace {

size_t occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

// The first scene's ad manager starts with the scene and its adapters: the two AdMob lines (keys 0 and
// 10), ironSource (3), myTarget (8), Yandex (9) and the inert MAX (60) and TopOn (12). It initialises
// once; the built-in step lists name ironSource first, then AdMob's lines; the inert adapters are never
// enabled and myTarget and Yandex are named by no built-in list. ironSource starts at once, the desktop's
// consent plugin answering that no form is needed.
TEST_F(HostTest, TheFirstScenesAdManagerStartsOnceWithItsAdapters) {
    const HostRun run = runHost({"--data-dir", (folder_ / "data").string(), "--log-level", "debug", "--fast",
                                 "--seconds", "9"});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads helper init ads\n"), 1u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads iron init ads\n"), 1u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads iron SdkInitializationCompletedEvent\n"), 1u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads helper onAdsInitSuc "), 2u)
        << "once from ironSource's start, once 7 s after the first frame";
    EXPECT_NE(run.err.find("mysdk: ads full helper listfull=3,_0_10\n"), std::string::npos);
    EXPECT_NE(run.err.find("mysdk: ads gift helper listgift=3,_0\n"), std::string::npos);
    EXPECT_NE(run.err.find("mysdk: ads full mytarget stepFloorECPMFull="), std::string::npos);
    EXPECT_NE(run.err.find("mysdk: ads full myYandex stepFloorECPMFull="), std::string::npos);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err.substr(0, 2000);
}

// The first scene starts with the session and the splash: a progress bar that the screen shows while
// it runs; the stage (and the demo's finger) comes when the splash ends, 8 s in, with the first-open ad
// (5 s) and, after the first-run choice, an interstitial (5 s) before the stage.
TEST_F(HostTest, TheFirstSceneShowsTheSplashBarThenBuildsTheStageAtItsEnd) {
    struct Pixel {
        int x, y;
        uint8_t r, g, b;
    };
    const struct {
        const char* name;
        const char* seconds;
        int gesturesPlayed;  // -1: none scripted yet (no stage)
        std::vector<Pixel> pixels;
    } cases[] = {
        // At 4 s of 8 the bar is 60 % full: its fill left of x = 120 + 0.6 * 840, its track right of it.
        {"half-way through the splash", "4", -1, {{300, 1160, 250, 200, 60}, {900, 1160, 60, 56, 90}}},
        {"just before its end", "7.9", -1, {{900, 1160, 250, 200, 60}}},
        {"after its end: the first-open ad watched, the first-run language and age confirmed, the interstitial "
         "after them watched, the phase tapped, then three drags in the stage's first 2 s",
         "21", 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = folder_ / (std::string(c.seconds) + ".png");
        const HostRun run = runHost({"--data-dir", (folder_ / c.seconds).string(), "--log-level", "debug", "--fast",
                                     "--demo", "stage", "--seconds", c.seconds, "--screenshot", shot.string()});
        ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
        EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_EQ(occurrences(run.err, "mysdk: SdkManager new day\n"), 1u);
        const size_t splashEnds = c.gesturesPlayed < 0 ? 0u : 1u;
        EXPECT_EQ(occurrences(run.err, "mysdk: SdkManager checShowFirst onfn loading isfirst=1, counSessionGame=1\n"),
                  splashEnds);
        EXPECT_EQ(occurrences(run.err, "mysdk: doShowFirst show newlogic=24\n"), splashEnds);
        if (c.gesturesPlayed < 0) {
            EXPECT_NE(run.out.find(" demo=stage gestures=0/19 "), std::string::npos) << run.out;
        } else {
            EXPECT_NE(run.out.find(" demo=stage gestures=" + std::to_string(c.gesturesPlayed) + "/19 "),
                      std::string::npos)
                << run.out;
        }
        const auto image = engine::Png::read(shot);
        ASSERT_TRUE(image.ok()) << image.error();
        for (const Pixel& p : c.pixels) {
            ASSERT_LT(p.x, image->width);
            ASSERT_LT(p.y, image->height);
            const uint8_t* px = &image->rgba[(static_cast<size_t>(p.y) * image->width + p.x) * 4];
            EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{p.r, p.g, p.b}))
                << "at " << p.x << "," << p.y;
        }
    }
}

// The session demo plays the whole game in simulated time: splash, the first run's language (the second
// one, French, picked) and age popups, the interstitial after them, home, a phase and its stage, a locked
// sound unlocked by a rewarded ad (ironSource's, ready at once: the first tap plays it, so the two steps
// for a lock still closed are passed over), the settings with the music switched off, home again and the other phase, where a minute of play later the countdown popup
// brings an interstitial. Every screen, popup and ad shown is written once, in
// order; the mix and the analytics cover the run, and the device got the notification schedule 10 s in.
TEST_F(HostTest, TheSessionDemoPlaysTheWholeGameWithOneScreenshotPerScreenOrPopup) {
    const fs::path data = folder_ / "data";
    const fs::path shots = folder_ / "shots";
    const fs::path wav = folder_ / "session.wav";
    const HostRun run = runHost({"--data-dir", data.string(), "--log-level", "debug", "--fast", "--demo", "session",
                                 "--seconds", "120", "--wav", wav.string(), "--screenshots", shots.string()});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("[warning]"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_NE(run.out.find(" demo=session gestures=23/25 placed=4 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" screenshots=" + shots.string() + " (13)"), std::string::npos) << run.out;

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shots)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The first-open ad at the splash end (a native full screen, over the language popup), the
    // interstitial after the first-run choice, the rewarded ad of the locked sound and the interstitial
    // after the in-game countdown (a minute into the second phase) are ad cards.
    EXPECT_EQ(names, (std::vector<std::string>{"01-splash.png", "02-language.png", "03-ad.png", "04-age.png",
                                               "05-home.png", "06-ad.png", "07-in-game.png", "08-ad.png",
                                               "09-settings.png", "10-home.png", "11-in-game.png",
                                               "12-ad-countdown.png", "13-ad.png"}));
    for (const auto& name : names) {
        const auto image = engine::Png::read(shots / name);
        ASSERT_TRUE(image.ok()) << name << ": " << image.error();
        EXPECT_EQ(image->width, 1080);
        EXPECT_EQ(image->height, 1920);
    }

    // The French table was loaded for the age popup; the schedule went to the device once.
    EXPECT_EQ(occurrences(run.err, "mysdk: mutil lang initRes 4\n"), 1u);
    std::ifstream notifyFile(data / "notifications.jsonl");
    const std::string notify((std::istreambuf_iterator<char>(notifyFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(occurrences(notify, R"("type":"setup","activity":"loopstage.host.GameActivity","icon":"app_icon")"), 1u);
    EXPECT_EQ(occurrences(notify, R"("type":"schedule")"), 1u);

    // The locked sound's tap found ironSource's rewarded ad ready (its SDK loads one by itself once
    // started) and showed it, watched to its end; the sound it unlocked went on the stage.
    EXPECT_EQ(occurrences(run.err, "mysdk: ads gift gift_skill_item helper showGift lv=99\n"), 1u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads gift gift_skill_item helper showGiftCircle callback ads=3, state=AD_REWARD_OK\n"), 1u);
    // Both phases opened, each from the home screen, with their banners asked for.
    std::ifstream analyticsFile(data / "analytics.jsonl");
    const std::string analytics((std::istreambuf_iterator<char>(analyticsFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"choose_phase_1")"), 1u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"choose_phase_2")"), 1u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"choose_character_104")"), 1u) << "the sound the ad unlocked";
    // The ad events: three interstitial requests shown (the first-open native full screen, the one after
    // the choice, the in-game one after its countdown, whose popup logs its own close) and the rewarded ad.
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_full_call")"), 3u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_full_imp")"), 3u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_full_ingame")"), 1u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_reward")"), 1u);
    // Each of the four shown ads and the banner reported its paid value (1500 micros) as "ad_impression":
    // AdMob's first-open native full screen and interstitial, ironSource's banner, rewarded ad and in-game
    // interstitial (whose revenue the SDK reports in dollars); and the home screen's native ad (its line
    // reports the SDK's value times 1000), one impression: the slot keeps it over both visits.
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"ad_impression","params":{"ad_platform":"admob")"), 3u);
    EXPECT_EQ(occurrences(analytics, R"("value":"1.5e-06","currency":"USD"}})"), 2u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"ad_impression","params":{"ad_platform":"ironSource")"), 3u);
    EXPECT_EQ(occurrences(analytics, R"("value":"0.0015","currency":"USD"}})"), 4u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_nt")"), 1u);
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_bn_nm_3")"), 1u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads bn bn_home showBanner "), 2u);
    EXPECT_EQ(occurrences(run.err, "mysdk: ads bn bn_ingame showBanner "), 2u);

    const auto mix = engine::WavFile::read(wav);
    ASSERT_TRUE(mix.ok()) << mix.error();
    EXPECT_NEAR((*mix)->length(), 120.0, 0.05);
}

// With ad networks where nothing fills, the same session runs to its end: every ad request is refused
// cleanly, no ad is drawn and the locked sound stays locked.
TEST_F(HostTest, TheSessionDemoRunsWithEveryAdRequestRefusedWhenNothingFills) {
    const fs::path data = folder_ / "data";
    const fs::path shots = folder_ / "shots";
    const fs::path networks = folder_ / "nothing-fills.json";
    std::ofstream(networks) << R"({"admob": {"default": {"fills": false, "error": "No fill."}},
                                    "ironsource": {"default": {"fills": false, "error": "No fill"}}})";
    const HostRun run = runHost({"--data-dir", data.string(), "--log-level", "debug", "--fast", "--demo", "session",
                                 "--seconds", "60", "--ad-networks", networks.string(), "--screenshots",
                                 shots.string()});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("[warning]"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_NE(run.out.find(" demo=session gestures=25/25 placed=4 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" screenshots=" + shots.string() + " (8)"), std::string::npos) << run.out << "no ad card";
    // A banner is asked for before its load: the controller keeps the show until a load fills, which never comes.
    EXPECT_EQ(occurrences(run.err, "AdsAdmobMy: show "), occurrences(run.err, " waits for its load\n"))
        << "nothing was shown";
    EXPECT_EQ(occurrences(run.err, "mysdk: ads gift gift_skill_item helper showGift lv=99\n"), 2u);
    std::ifstream analyticsFile(data / "analytics.jsonl");
    const std::string analytics((std::istreambuf_iterator<char>(analyticsFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"choose_character_104")"), 0u) << "it stayed locked";
    EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"show_ads_reward")"), 0u);
}

// When AdMob fills nothing the ad manager's walk goes on to the other networks and the session still
// shows its ads: with the built-in step lists ironSource serves everything; with ironSource failing too
// and a remote configuration that lists myTarget and Yandex, myTarget's interstitial and banner and
// Yandex's rewarded ad are shown through the host's controllers.
TEST_F(HostTest, WhenAdMobFillsNothingTheOtherNetworksServeTheSession) {
    const struct {
        const char* name;
        const char* networks;
        const char* remote;  // empty: no remote configuration
        std::vector<std::string> lines;  // each logged at least once
        const char* gestures;
    } cases[] = {
        {"ironSource by the built-in lists", R"({"admob": {"default": {"fills": false, "error": "No fill."}}})", "",
         {"mysdk: ads gift gift_skill_item helper showGiftCircle callback ads=3, state=AD_REWARD_OK\n",
          "mysdk: ads full full_ingame helper showFullCircle callback ads=3, state=AD_CLOSE\n",
          "mysdk: ads bn bn_home iron bn BannerAdLoadedEvent show\n"},
         "23/25"},
        {"myTarget and Yandex by the remote lists",
         R"({"admob": {"default": {"fills": false, "error": "No fill."}},
             "ironsource": {"default": {"fills": false, "error": "No fill"}}})",
         R"({"ads_full_android": {"default": {"step_show_full": "cir:8,9#re:0"}},
             "ads_region_android": {"default": {"step_show_gift": "cir:9#re:8", "step_show_banner": "cir:8#re:9"}}})",
         {"mysdk: ads gift gift_skill_item helper showGiftCircle callback ads=9, state=AD_REWARD_OK\n",
          "mysdk: ads full full_ingame helper showFullCircle callback ads=8, state=AD_CLOSE\n",
          "mysdk: ads bn mytarget OnBannerAdLoadedEvent\n"},
         "25/25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = folder_ / c.name;
        fs::create_directories(root);
        const fs::path networks = root / "networks.json";
        std::ofstream(networks) << c.networks;
        std::vector<std::string> args{"--data-dir", (root / "data").string(), "--log-level", "debug", "--fast",
                                      "--demo", "session", "--seconds", "120", "--ad-networks", networks.string()};
        if (*c.remote) {
            const fs::path remote = root / "remote.json";
            std::ofstream(remote) << c.remote;
            args.insert(args.end(), {"--remote-config", remote.string()});
        }
        const HostRun run = runHost(args);
        ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
        EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_EQ(run.err.find("[warning]"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_NE(run.out.find(std::string(" demo=session gestures=") + c.gestures + " placed=4"), std::string::npos)
            << run.out;
        for (const std::string& line : c.lines) EXPECT_NE(run.err.find(line), std::string::npos) << line;
        std::ifstream analyticsFile(root / "data" / "analytics.jsonl");
        const std::string analytics((std::istreambuf_iterator<char>(analyticsFile)), std::istreambuf_iterator<char>());
        EXPECT_EQ(occurrences(analytics, R"("type":"event","name":"choose_character_104")"), 1u) << "the ad unlocked it";
        EXPECT_EQ(occurrences(analytics, R"("ad_platform":"admob")"), 0u) << "AdMob showed nothing";
    }
}

// The backend events of a session: with "cf_url_mylog" naming a backend that is down they wait in
// log.dat; a later run with the backend up delivers them, with its own, and the queue is empty after.
// The backend is a loopback web server of this test (its threads serve only it; the product runs in its
// own process).
TEST_F(HostTest, BackendEventsWaitInTheQueueFileUntilALaterRunDeliversThem) {
    const fs::path data = folder_ / "data";
    const auto remoteNaming = [&](const std::string& base) {
        const fs::path remote = folder_ / "remote.json";
        std::ofstream(remote) << R"({"cf_url_mylog": ")" << base << R"("})";
        return remote.string();
    };
    const auto session = [&](const std::string& remote) {
        return runHost({"--data-dir", data.string(), "--log-level", "debug", "--fast", "--demo", "session",
                        "--seconds", "40", "--remote-config", remote});
    };

    const std::string down = "http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::unusedPort()) + "/api";
    HostRun run = session(remoteNaming(down));
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    std::ifstream queueFile(data / "log.dat");
    const std::string queued((std::istreambuf_iterator<char>(queueFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(occurrences(queued, "/api/login?"), 1u) << queued;
    EXPECT_GE(occurrences(queued, "/api/logAd?"), 1u) << queued;
    const size_t waiting = occurrences(queued, "\n");

    std::mutex mutex;
    std::vector<std::string> paths;
    testing_support::LoopbackServer backend;
    backend.routes().Post(R"(/api/.*)", [&](const httplib::Request& request, httplib::Response& response) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(request.path);
        }
        response.set_content(R"({"status":1})", "application/json");
    });
    ASSERT_TRUE(backend.start());
    run = session(remoteNaming(backend.url("/api")));
    backend.stop();
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/login"), 2) << "the queued login and this run's";
    EXPECT_GT(paths.size(), waiting + 1);
    EXPECT_FALSE(fs::exists(data / "log.dat")) << "every event was acknowledged";
}

}  // namespace
