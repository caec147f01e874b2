#pragma once
// The loading overlay: shown while an interstitial is awaited for a placement, for at most 3 s of game
// time. It answers its callback 1 as soon as the ad manager has an interstitial ready for the
// placement, or 0 when the time is up or a newer request replaces it; then it hides itself and its
// parent. A development tool: nothing in the system calls it. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "sdk/core/AdCallBack.h"

namespace mygame::sdk {

class LoadingAdsCtr : public engine::Component {
public:
    static constexpr double kTimeOutSeconds = 3.0;

    // Remembers the request and shows the overlay and its parent. A request still pending is answered 0
    // first. Each request has its own 3 s time-out.
    void showPgr(std::string placement, onSHowPgr cb);

    void onEnable() override;
    void update() override;

    onSHowPgr _cb;
    std::string placement;

private:
    engine::Routine closeAfterTimeOut(uint64_t request);
    // Forgets the pending callback and hides the overlay and its parent, then answers the callback.
    void finish(int state);

    uint64_t request_ = 0;  // the current request; 0 before the first
};

}  // namespace mygame::sdk
