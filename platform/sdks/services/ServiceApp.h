#pragma once
// The service suite's app: the dependency check that tells whether the remote-configuration,
// analytics and messaging services can run on this device, and the default app object those
// services hang on.
//
// The check answers what the suite was given (setDependencyStatus); a suite given nothing answers
// UnavailableOther, so nothing starts by default. Without an installed suite the check still
// completes, with UnavailableMissing.
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/Task.h"

namespace vendor::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The member's name: "Available", "UnavailableMissing", ...
const char* toString(DependencyStatus status);

class ServiceApp {
public:
    using Installation = Installed<ServiceApp>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<ServiceApp> app) {
        return Installed<ServiceApp>::install(std::move(app));
    }
    static std::shared_ptr<ServiceApp> current() { return Installed<ServiceApp>::current(); }

    // ---- What the suite is given (host, tests) ----
    void setDependencyStatus(DependencyStatus status);

    // ---- What the system calls ----
    // Completes in a later frame with the status the installed suite was given.
    static Task<DependencyStatus> checkAndFixDependenciesAsync();
    // Creates the default app of the installed suite on first use; false without a suite.
    static bool defaultInstance();

    // ---- Records ----
    int dependencyChecks() const;
    bool defaultAppCreated() const;

private:
    mutable std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::UnavailableOther;
    int checks_ = 0;
    bool defaultApp_ = false;
};

}  // namespace vendor::services
