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
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HostLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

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
    "  --help             show this help and exit\n"
    "\n"
    "The log goes to standard error; one summary line goes to standard output at the end.\n";

struct Options {
    double seconds = 10.0;
    bool fast = false;
    std::filesystem::path dataDir;
    engine::LogLevel logLevel = engine::LogLevel::Warning;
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
        app::registerScenes(*eng);
        if (!eng->loadScene(0)) return 1;

        const auto stats = engine::HostLoop::run(*eng, options.seconds, options.fast, &fastClock);
        javaHost->waitIdle();  // the plugin's thread may still be sending native messages to the engine
        eng.reset();
        javaInstallation.uninstall();
        std::printf("loopstage: frames=%lld simulated=%.3fs wall=%.3fs data=%s\n", static_cast<long long>(stats.frames),
                    stats.simulatedSeconds, stats.wallSeconds, options.dataDir.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "loopstage: %s\n", e.what());
        return 1;
    }
}
