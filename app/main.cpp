// loopstage: runs the game's frame loop headless on a desktop.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "app/FirstScene.h"
#include "app/IronSourceScreen.h"
#include "app/Locale.h"
#include "app/Services.h"
#include "app/RunRecording.h"
#include "app/content/GameContent.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HostLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SettingsStore.h"
#include "platform/sdks/ironsource/IronSource.h"
#include "platform/sdks/mobileads/MobileAds.h"

namespace {

// Asks the frame loop to end after its current frame, or before its first when the signal comes during
// start-up (the loop keeps the request).
void onSignal(int) { engine::HostLoop::stop(); }

}  // namespace

int main(int argc, char** argv) {
    const app::Options options = app::parseCommandLine(argc, argv);
    engine::Log::setMinimumLevel(options.logLevel);
    // The ad networks' simulation is read at start: a bad file stops the run before anything else.
    auto adNetworks = app::readAdNetworks(options);
    if (!adNetworks) {
        std::fprintf(stderr, "loopstage: %s\n", adNetworks.error().c_str());
        return 2;
    }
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
        // Settings that cannot be kept would be lost with every change the player makes: stop instead.
        if (const engine::Status settings = eng->settings().openStatus(); !settings) {
            std::fprintf(stderr, "loopstage: %s\n", settings.error().c_str());
            return 1;
        }
        // The host app's Java side: the simulated plugin classes the SDK calls by name, its ad controllers
        // answering from the ad networks' simulation.
        android::host::HostConfig hostConfig = app::hostConfigFromLocale();
        hostConfig.adNetworks = adNetworks.value();
        auto javaHost = android::host::HostRuntime::create(std::move(hostConfig));
        auto javaInstallation = android::JavaRuntime::install(javaHost);
        auto vendors = app::installVendorServices(options);
        // The mobile ads SDK itself (the in-scene native ads load through it), on the same simulation.
        auto mobileAdsService = std::make_shared<vendor::mobileads::MobileAds>(adNetworks.value());
        auto mobileAds = vendor::mobileads::MobileAds::install(mobileAdsService);
        // The ironSource mediation SDK, on the same simulation, drawing its ads as the host's ad views.
        auto ironSourceService = std::make_shared<vendor::ironsource::IronSource>(
            adNetworks.value(), std::make_shared<app::IronSourceScreen>());
        auto ironSource = vendor::ironsource::IronSource::install(ironSourceService);
        // On simulated time the Java side's threads (the plugin, the ad controllers) and the ad SDKs' own
        // threads finish what each frame handed them before the next frame, as their short work would on a
        // phone in real time: a run is then the same however busy the machine is.
        if (options.fast)
            eng->addFrameHook(engine::FramePhase::PostLateUpdate, [&javaHost, mobileAdsService, ironSourceService] {
                javaHost->waitIdle();
                mobileAdsService->waitIdle();
                ironSourceService->waitIdle();
            });
        app::writeEngineAnalytics(*eng, options.dataDir / "analytics.jsonl");
        app::registerScenes(*eng);
        if (!eng->loadScene(0)) return 1;
        // ---- Recording and demos (app/RunRecording.cpp) ----
        app::RunRecording recording(options.run);
        if (!recording.begin(*eng)) return 1;
        // ---- end of the recording ----

        const auto stats = engine::HostLoop::run(*eng, options.seconds, options.fast, &fastClock);
        const bool recorded = recording.end();
        javaHost->waitIdle();  // the plugin's thread may still be sending native messages to the engine
        eng.reset();
        mobileAds.uninstall();
        ironSource.uninstall();
        vendors.reset();
        javaInstallation.uninstall();
        std::printf("loopstage: frames=%lld simulated=%.3fs wall=%.3fs data=%s%s\n", static_cast<long long>(stats.frames),
                    stats.simulatedSeconds, stats.wallSeconds, options.dataDir.string().c_str(),
                    recording.summary().c_str());
        return recorded ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "loopstage: %s\n", e.what());
        return 1;
    }
}
