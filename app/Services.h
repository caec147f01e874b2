#pragma once
// The host's service wiring: the vendor SDK stand-ins installed as this desktop "device" has them, and the
// engine's own analytics calls written beside the analytics service's records.
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "platform/sdks/analytics/Analytics.h"
#include "platform/engine/Result.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "platform/sdks/attribution/Attribution.h"
#include "platform/sdks/messaging/Messaging.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "platform/sdks/services/ServiceApp.h"

namespace engine {
class Engine;
}

namespace app {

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

// Makes the five services, gives them what the options say and installs them (uninstalled when the
// answer is destroyed).
std::unique_ptr<VendorServices> installVendorServices(const Options& options);

// The ad-network simulation of --ad-networks (null without the option: the built-in one). A file that
// cannot be read or is not a valid simulation fails with a reason naming the file and the problem.
engine::Result<std::shared_ptr<const vendor::adsim::AdNetworkSimulation>> readAdNetworks(const Options& options);

// The engine's own analytics call goes to `file`, the analytics service's file, marked as the engine's.
void writeEngineAnalytics(engine::Engine& eng, const std::filesystem::path& file);

}  // namespace app
