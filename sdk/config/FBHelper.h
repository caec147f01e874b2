#pragma once
// The social-network front. No social SDK stands behind it in this system: every operation is empty.
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace mygame::sdk {

// The social login result: status, id, token, display name.
using onLoginFB = std::function<void(int status, std::string fbid, std::string fbtoken, std::string disname)>;

class FBHelper : public engine::Component {
public:
    // The first helper created; null when there is none. A later one destroys its own object.
    static FBHelper* Instance();

    bool isCallInit = false;
    onLoginFB _callbackLogin;
    bool isGetProfile = false;
    bool flagLogin = false;

    void awake() override;
    void start() override {}
    void onApplicationPause(bool) override {}

    void FacebookGameRequest() {}
    void shareLink() {}
    void shareFeed() {}
    void shareScreenShoot() {}
    void _shareLink() {}
    void _shareFeed() {}
    void _sharescreenshoot() {}
    void loginWithReadPermissions(onLoginFB, bool) {}
    void loginWithPublishAction2Step(onLoginFB, bool) {}
    void logEvent(const std::string&) {}
    void logEvent(const std::string&, const std::string&, const std::string&) {}
    void logEvent(const std::string&, const std::string&, double) {}
};

}  // namespace mygame::sdk
