#pragma once
// The session manager: the SDK's session object. This build holds only what other components already
// read or write of it; the session itself (sessions, new day, splash, first-open ad wait, popups) is
// not built yet, so nothing here starts or decides anything.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class SDKManager : public engine::Component {
public:
    // The first session manager created; null when there is none.
    static SDKManager* Instance();

    void awake() override;

    // ---- Used by the device facade's first-open ad results ----
    // The wait overlay that covers the game while a first-open ad is about to show; none in this build.
    engine::Weak<engine::GameObject> PopupShowFirstAds;
    // 0: the SDK has not paused the game; 1 or more: it paused it for a first-open ad.
    int32_t flagTimeScale = 0;
    // Raised with true when a first-open ad pauses the game, with false when it ends.
    engine::Event<bool> CBPauseGame;

    // ---- Used by the attribution front ----
    // The attribution media source and campaign of this install, filled when conversion data arrives.
    // mediaType holds a MediaSourceType value (10: unknown). An empty mediaCampain means none is known.
    std::string mediaName = "UnKnown";
    int32_t mediaType = 10;
    std::string mediaCampain;
    // ---- end of the attribution front's members ----

    // ---- Used by the ad manager's show rules ----
    // The session's facts as the session manager will fill them: this session is the first of a new
    // calendar day, its number since install, and the total level play time in seconds. Until the session
    // itself is built they keep these values: no new day, no session counted, no play time.
    bool flagNewDay = false;
    int32_t counSessionGame = 0;
    int64_t totalTimePlayGame = 0;
    // The loading overlay before an interstitial, and its closing. No overlay exists in this build: each
    // writes a debug line and shows nothing.
    void showWait4ShowFull();
    void closeWaitShowFull();

    // ---- Used by the ad manager's network-timed ad removal ----
    // The network time in minutes since the Unix epoch, -1 until it was fetched in this session, and
    // the device clock in minutes when it was taken.
    int64_t timeOnline = -1;
    int64_t timeWhenGetOnline = 0;
};

}  // namespace mygame::sdk
