#pragma once
// The vendor stand-ins installed for a test, each given nothing until the test gives it something:
//
//   testing_support::TestWorld world;
//   testing_support::VendorWorld vendors;
//   vendors.app->setDependencyStatus(vendor::services::DependencyStatus::Available);
//   vendors.remote->serve({{"key", "value"}});
//
// Declare it after the TestWorld, so that it is uninstalled before the engine ends.
#include <memory>

#include "platform/sdks/analytics/Analytics.h"
#include "platform/sdks/attribution/Attribution.h"
#include "platform/sdks/messaging/Messaging.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "platform/sdks/services/ServiceApp.h"

namespace testing_support {

struct VendorWorld {
    std::shared_ptr<vendor::services::ServiceApp> app = std::make_shared<vendor::services::ServiceApp>();
    std::shared_ptr<vendor::remoteconfig::RemoteConfig> remote = std::make_shared<vendor::remoteconfig::RemoteConfig>();
    std::shared_ptr<vendor::analytics::Analytics> analytics = std::make_shared<vendor::analytics::Analytics>();
    std::shared_ptr<vendor::messaging::Messaging> messaging = std::make_shared<vendor::messaging::Messaging>();
    std::shared_ptr<vendor::attribution::Attribution> attribution = std::make_shared<vendor::attribution::Attribution>();

    vendor::services::ServiceApp::Installation appInstalled = vendor::services::ServiceApp::install(app);
    vendor::remoteconfig::RemoteConfig::Installation remoteInstalled = vendor::remoteconfig::RemoteConfig::install(remote);
    vendor::analytics::Analytics::Installation analyticsInstalled = vendor::analytics::Analytics::install(analytics);
    vendor::messaging::Messaging::Installation messagingInstalled = vendor::messaging::Messaging::install(messaging);
    vendor::attribution::Attribution::Installation attributionInstalled =
        vendor::attribution::Attribution::install(attribution);

    // The services are ready for the system: dependencies available, the server reachable with these values.
    void makeReady(vendor::remoteconfig::Values values = {}) {
        app->setDependencyStatus(vendor::services::DependencyStatus::Available);
        remote->serve(std::move(values));
    }
};

}  // namespace testing_support
