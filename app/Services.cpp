/*
 * Configures the five vendor services from the run's options, installs them, and routes the
 * engine's own analytics events into a JSON-lines file. Each service gets its data before it is
 * installed, so code that reaches it through the installation finds it ready. Unreadable remote
 * configuration or conversion data costs a warning and the run goes on, whereas an unreadable
 * ad-network file is returned as an error for the caller to handle.
 */
#include "app/Services.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Analytics.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"

namespace app {

std::unique_ptr<VendorServices> installVendorServices(const Options& options) {
    auto v = std::make_unique<VendorServices>();
    v->app->setDependencyStatus(vendor::services::DependencyStatus::Available);

    // A file named by the option is tried even if it does not exist, so a mistyped path ends in
    // the warning and in failing fetches. The default file may be absent, which counts as an empty
    // configuration.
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

    // The struct declares the installations after the services, so on destruction they go first,
    // while it still holds the services.
    v->appInstalled = vendor::services::ServiceApp::install(v->app);
    v->remoteInstalled = vendor::remoteconfig::RemoteConfig::install(v->remote);
    v->analyticsInstalled = vendor::analytics::Analytics::install(v->analytics);
    v->messagingInstalled = vendor::messaging::Messaging::install(v->messaging);
    v->attributionInstalled = vendor::attribution::Attribution::install(v->attribution);
    return v;
}

engine::Result<std::shared_ptr<const vendor::adsim::AdNetworkSimulation>> readAdNetworks(const Options& options) {
    using Simulation = vendor::adsim::AdNetworkSimulation;
    // This is a successful result that holds a null pointer, so a caller has to check for failure
    // and for null separately.
    if (options.adNetworks.empty()) return std::shared_ptr<const Simulation>();
    auto read = Simulation::fromFile(options.adNetworks);
    if (!read) return read.propagate("--ad-networks '" + options.adNetworks.string() + "'");
    return std::shared_ptr<const Simulation>(std::make_shared<Simulation>(std::move(read).value()));
}

// The engine's own analytics call goes to the same file as the analytics service's records, marked as
// the engine's.
void writeEngineAnalytics(engine::Engine& eng, const std::filesystem::path& file) {
    // The sink holds the engine by reference and the path by value: the engine has to outlive
    // every event sent through it.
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

}  // namespace app
