#include "ads/orchestration/GameAdsHelperBridge.h"

#include "platform/engine/Log.h"

namespace mygame::sdk {

engine::Event<int32_t, std::string> GameAdsHelperBridge::CBRequestGDPR;

void GameAdsHelperBridge::onNotShowCMP() {
    engine::Log::debug("mysdk: GameAdsHelperBridge onNotShowCMP");
    if (!CBRequestGDPR.empty()) CBRequestGDPR.raise(0, "0");
}

}  // namespace mygame::sdk
