#pragma once
// The second attribution front. No attribution SDK stands behind it in this system: it keeps its
// settings and event list and sends nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace mygame::sdk {

enum class AdjustEventName {
    AdsFull = 0,
    AdsGift = 1,
    AdsTotal = 2,
    Inapp = 3,
    LevelFail = 4,
    LevelPass = 5,
    ResGet = 6,
    ResSpend = 7,
    Retention = 8,
    LevelPlay = 9,
};

// An attribution event with its tokens per platform.
struct MyAdjustEvent {
    explicit MyAdjustEvent(std::string eventName) : name(std::move(eventName)) {}
    MyAdjustEvent(std::string eventName, std::string tokenAndroid, std::string tokenIOS)
        : name(std::move(eventName)), TokenAndroid(std::move(tokenAndroid)), TokenIOS(std::move(tokenIOS)) {}

    std::string name;
    std::string TokenAndroid;
    std::string TokenIOS;

    std::string getEventToken() const { return TokenAndroid; }
};

class AdjustHelper : public engine::Component {
public:
    // The first helper created; null when there is none.
    static AdjustHelper* Instance();

    bool isInit = false;
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    // No app is registered with the service: the tokens are the placeholder that asks for one.
    std::string appTokenAndroid = "{Your App Token}";
    std::string appTokeniOS = "{Your App Token}";
    std::vector<MyAdjustEvent> listEvent{MyAdjustEvent("AdsFull"), MyAdjustEvent("AdsGift"), MyAdjustEvent("AdsTotal")};

    void awake() override;
    void onApplicationPause(bool) override {}
    bool IsEditor() const { return false; }

    // Sends nothing: there is no service to send to.
    static void LogEvent(AdjustEventName nameEvent, const std::map<std::string, std::string>& dicparam = {});
};

}  // namespace mygame::sdk
