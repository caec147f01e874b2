#pragma once
// The receiver of the native messages about app-open ads, consent and app state. This build has only
// the consent answer the device facade gives when it does not open the consent dialog; the receivers
// of the native messages are not built yet.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace mygame::sdk {

class GameAdsHelperBridge : public engine::Component {
public:
    // Consent results: (0, message) when the consent dialog was shown, (0, "0") when it is not shown,
    // (1, consent string) with the user's answer. Any thread may subscribe and raise.
    static engine::Event<int32_t, std::string> CBRequestGDPR;

    // The consent dialog is not shown this time: writes "mysdk: GameAdsHelperBridge onNotShowCMP" and
    // raises CBRequestGDPR(0, "0").
    static void onNotShowCMP();
};

}  // namespace mygame::sdk
