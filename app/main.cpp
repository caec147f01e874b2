// loopstage: runs the game's frame loop headless on a desktop.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/FirstScene.h"
#include "app/StageDemo.h"
#include "app/content/GameContent.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/HostLoop.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/sdks/analytics/Analytics.h"
#include "platform/sdks/attribution/Attribution.h"
#include "platform/sdks/messaging/Messaging.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "platform/sdks/services/ServiceApp.h"

namespace {

constexpr const char* kUsage =
    "usage: loopstage [options]\n"
    "\n"
    "Runs the loopstage game headless: the frame loop over the first scene.\n"
    "\n"
    "options:\n"
    "  --seconds N        run for N seconds of frame time (default 10)\n"
    "  --fast             simulated time on a manual clock, no sleeping (default: real time\n"
    "                     at the target frame rate)\n"
    "  --data-dir DIR     persistent data folder: settings and files the game keeps\n"
    "                     (default: $XDG_DATA_HOME/loopstage, else ~/.local/share/loopstage)\n"
    "  --log-level LEVEL  debug, warning or error: the least severe log line shown (default warning)\n"
    // ---- Stage recording and demo (app/StageDemo.cpp) ----
    "  --demo stage       a scripted finger drags sounds onto the stage, then mutes, solos and swaps\n"
    "  --phase N          the phase the stage opens: 1 normal, 2 horror (default 1)\n"
    "  --wav FILE         write the rendered mix of the run (16-bit stereo, 48 kHz)\n"
    "  --screenshot FILE  write a PNG of the screen at the end of the run\n"
    // ---- end of the stage options ----
    "  --remote-config PATH\n"
    "                     the remote-configuration values the server answers with: a JSON object of\n"
    "                     key -> value, or a folder of <key>.json files (default: remote_config.json\n"
    "                     in the data folder; without it the server answers with no values)\n"
    "  --conversion-data FILE\n"
    "                     the attribution conversion payload (a JSON object) of this install (default:\n"
    "                     attribution_conversion.json in the data folder; without it none arrives)\n"
    "  --help             show this help and exit\n"
    "\n"
    "The log goes to standard error; one summary line goes to standard output at the end.\n";

struct Options {
    double seconds = 10.0;
    bool fast = false;
    std::filesystem::path dataDir;
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    std::filesystem::path remoteConfig;    // empty: the default file, which may be absent
    std::filesystem::path conversionData;  // likewise
    app::StageRunOptions stage;            // --demo, --phase, --wav, --screenshot (app/StageDemo.h)
};

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "loopstage";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "loopstage";
    return std::filesystem::current_path() / "loopstage-data";
}

[[noreturn]] void badArgument(const std::string& message) {
    std::fprintf(stderr, "loopstage: %s\n(run 'loopstage --help' for the options)\n", message.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) badArgument(std::string(name) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--seconds") {
            const std::string text = value(arg);
            char* end = nullptr;
            const double s = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(s >= 0.0) || s > 1e7)
                badArgument("--seconds: '" + text + "' is not a number of seconds from 0 to 10000000");
            o.seconds = s;
        } else if (arg == "--data-dir") {
            const std::string text = value(arg);
            if (text.empty()) badArgument("--data-dir: the folder name is empty");
            o.dataDir = text;
        } else if (arg == "--log-level") {
            const std::string text = value(arg);
            if (!engine::parseLogLevel(text, o.logLevel))
                badArgument("--log-level: '" + text + "' is not one of debug, warning, error");
        } else if (arg == "--remote-config" || arg == "--conversion-data") {
            const std::string text = value(arg);
            if (text.empty()) badArgument(std::string(arg) + ": the path is empty");
            std::error_code ec;
            if (!std::filesystem::exists(text, ec)) badArgument(std::string(arg) + ": '" + text + "' does not exist");
            (arg == "--remote-config" ? o.remoteConfig : o.conversionData) = text;
        // ---- Stage recording and demo (app/StageDemo.cpp) ----
        } else if (arg == "--demo") {
            const std::string text = value(arg);
            if (text != "stage") badArgument("--demo: '" + text + "' is not a demo (there is: stage)");
            o.stage.demo = text;
        } else if (arg == "--phase") {
            const std::string text = value(arg);
            if (text != "1" && text != "2") badArgument("--phase: '" + text + "' is not a phase (1 or 2)");
            o.stage.phase = text[0] - '0';
        } else if (arg == "--wav" || arg == "--screenshot") {
            const std::string text = value(arg);
            if (text.empty()) badArgument(std::string(arg) + ": the file name is empty");
            (arg == "--wav" ? o.stage.wav : o.stage.screenshot) = text;
        // ---- end of the stage options ----
        } else {
            badArgument("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    return o;
}

void onSignal(int) { engine::HostLoop::stop(); }

// The device's country and language, from the desktop's locale (LC_ALL, then LANG: "de_AT.UTF-8" gives
// "AT" and "de"); the host's defaults when it names none.
android::host::HostConfig hostConfigFromLocale() {
    android::host::HostConfig config;
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LANG");
    if (!locale) return config;
    const std::string text = locale;
    const size_t end = text.find_first_of(".@");
    const std::string name = text.substr(0, end);
    const size_t underscore = name.find('_');
    auto letters = [](const std::string& s) {
        for (char c : s)
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        return !s.empty();
    };
    if (underscore == std::string::npos) return config;
    const std::string language = name.substr(0, underscore);
    const std::string country = name.substr(underscore + 1);
    if (letters(language) && language.size() <= 3 && letters(country) && country.size() == 2) {
        config.languageCode = language;
        config.countryCode = country;
    }
    return config;
}

// ---- Vendor services ----
// The stand-ins of the vendor SDKs as this desktop "device" has them: the services' dependencies are
// present, the remote-configuration server answers with the values of --remote-config (none when the
// file is absent), analytics and attribution records are appended to JSON-lines files in the data folder,
// and the attribution service holds the conversion payload of --conversion-data, if any. Messaging gets
// no token: a desktop is not registered for cloud messages.
struct VendorServices {
    std::shared_ptr<vendor::services::ServiceApp> app = std::make_shared<vendor::services::ServiceApp>();
    std::shared_ptr<vendor::remoteconfig::RemoteConfig> remote = std::make_shared<vendor::remoteconfig::RemoteConfig>();
    std::shared_ptr<vendor::analytics::Analytics> analytics = std::make_shared<vendor::analytics::Analytics>();
    std::shared_ptr<vendor::messaging::Messaging> messaging = std::make_shared<vendor::messaging::Messaging>();
    std::shared_ptr<vendor::attribution::Attribution> attribution = std::make_shared<vendor::attribution::Attribution>();
    vendor::services::ServiceApp::Installation appInstalled;
    vendor::remoteconfig::RemoteConfig::Installation remoteInstalled;
    vendor::analytics::Analytics::Installation analyticsInstalled;
    vendor::messaging::Messaging::Installation messagingInstalled;
    vendor::attribution::Attribution::Installation attributionInstalled;
};

std::unique_ptr<VendorServices> installVendorServices(const Options& options) {
    auto v = std::make_unique<VendorServices>();
    v->app->setDependencyStatus(vendor::services::DependencyStatus::Available);

    const std::filesystem::path remoteFile =
        options.remoteConfig.empty() ? options.dataDir / "remote_config.json" : options.remoteConfig;
    if (!options.remoteConfig.empty() || engine::Files::exists(remoteFile)) {
        if (auto served = v->remote->serveFromPath(remoteFile); !served) {
            engine::Log::warning("loopstage: remote configuration unreadable, fetches will fail: " + served.error());
            v->remote->serveFailure();
        }
    } else {
        v->remote->serve({});  // no values: a valid answer of the server
    }

    v->analytics->writeTo(options.dataDir / "analytics.jsonl");
    v->attribution->writeTo(options.dataDir / "attribution.jsonl");
    const std::filesystem::path conversionFile =
        options.conversionData.empty() ? options.dataDir / "attribution_conversion.json" : options.conversionData;
    if (engine::Files::exists(conversionFile)) {
        if (auto text = engine::Files::readText(conversionFile)) v->attribution->deliverConversionData(*text);
        else engine::Log::warning("loopstage: conversion data unreadable: " + text.error());
    }

    v->appInstalled = vendor::services::ServiceApp::install(v->app);
    v->remoteInstalled = vendor::remoteconfig::RemoteConfig::install(v->remote);
    v->analyticsInstalled = vendor::analytics::Analytics::install(v->analytics);
    v->messagingInstalled = vendor::messaging::Messaging::install(v->messaging);
    v->attributionInstalled = vendor::attribution::Attribution::install(v->attribution);
    return v;
}

// The engine's own analytics call goes to the same file as the analytics service's records, marked as
// the engine's.
void writeEngineAnalytics(engine::Engine& eng, const std::filesystem::path& file) {
    engine::Analytics::setSink([&eng, file](std::string_view name, const engine::AnalyticsParams& params) {
        engine::JsonWriter line;
        line.beginObject().member("time", eng.clock().utcMillis()).member("type", "engine_event").member("name", name);
        line.key("params").beginObject();
        for (const auto& [key, value] : params) line.member(key, value);
        line.endObject().endObject();
        if (auto written = engine::Files::appendLine(file, line.text()); !written)
            engine::Log::warning("loopstage: cannot write " + file.string() + ": " + written.error());
    });
}
// ---- end of the vendor services ----

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    engine::Log::setMinimumLevel(options.logLevel);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    try {
        engine::SystemClock systemClock;
        engine::ManualClock fastClock(systemClock.utcMillis(), systemClock.utcOffsetMinutes());
        engine::Clock& clock = options.fast ? static_cast<engine::Clock&>(fastClock) : systemClock;
        engine::Random::seed(static_cast<uint32_t>(systemClock.utcMillis()));

        engine::Engine::Options engineOptions;
        engineOptions.clock = &clock;
        engineOptions.persistentDataPath = options.dataDir;
        engineOptions.resourcesPath = LOOPSTAGE_RESOURCES_DIR;
        auto eng = std::make_unique<engine::Engine>(engineOptions);
        // The host app's Java side: the simulated plugin classes the SDK calls by name.
        auto javaHost = android::host::HostRuntime::create(hostConfigFromLocale());
        auto javaInstallation = android::JavaRuntime::install(javaHost);
        auto vendors = installVendorServices(options);
        writeEngineAnalytics(*eng, options.dataDir / "analytics.jsonl");
        app::setOpeningPhase(options.stage.phase);  // stage: the phase the first scene opens
        app::registerScenes(*eng);
        if (!eng->loadScene(0)) return 1;
        // ---- Stage recording and demo (app/StageDemo.cpp) ----
        app::StageSession stageSession(options.stage);
        if (!stageSession.begin(*eng)) return 1;
        // ---- end of the stage recording ----

        const auto stats = engine::HostLoop::run(*eng, options.seconds, options.fast, &fastClock);
        const bool recorded = stageSession.end();
        javaHost->waitIdle();  // the plugin's thread may still be sending native messages to the engine
        eng.reset();
        vendors.reset();
        javaInstallation.uninstall();
        std::printf("loopstage: frames=%lld simulated=%.3fs wall=%.3fs data=%s%s\n", static_cast<long long>(stats.frames),
                    stats.simulatedSeconds, stats.wallSeconds, options.dataDir.string().c_str(),
                    stageSession.summary().c_str());
        return recorded ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "loopstage: %s\n", e.what());
        return 1;
    }
}
