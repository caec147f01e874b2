/*
 * Answers the dependency check and marks the default app for whichever suite is installed at the
 * moment of the call. The static entry points hold that suite in a local shared pointer while they
 * lock its mutex, and the record getters read the same fields under it.
 */
#include "platform/sdks/services/ServiceApp.h"

namespace vendor::services {

const char* toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void ServiceApp::setDependencyStatus(DependencyStatus status) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
}

Task<DependencyStatus> ServiceApp::checkAndFixDependenciesAsync() {
    Task<DependencyStatus> task;
    // This answer stands only when no suite is installed.
    DependencyStatus status = DependencyStatus::UnavailableMissing;
    if (auto app = current()) {
        std::lock_guard<std::mutex> lock(app->mutex_);
        app->checks_ += 1;
        // The status is captured now, so a setDependencyStatus made before the completion runs
        // does not alter this answer.
        status = app->status_;
    }
    // The answer is known at once but, like the original's, it arrives in a later frame.
    MainThreadCompletions::post([task, status] { task.complete(status); });
    return task;
}

bool ServiceApp::defaultInstance() {
    auto app = current();
    if (!app) return false;
    std::lock_guard<std::mutex> lock(app->mutex_);
    // Repeated calls just set the flag again and return true.
    app->defaultApp_ = true;
    return true;
}

int ServiceApp::dependencyChecks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return checks_;
}

bool ServiceApp::defaultAppCreated() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return defaultApp_;
}

}  // namespace vendor::services
