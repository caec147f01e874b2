#pragma once
// The state of one banner: loading, loaded, asked to show and really shown, its position and its view.
// No flow of the system fills it yet.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

struct BannerInfo {
    bool isBNLoading = false;
    bool isBNloaded = false;
    bool isBNShow = false;
    bool isBNRealShow = false;
    int32_t posBanner = 0;  // an AD_BANNER_POS value
    engine::Weak<engine::GameObject> banner;
};

}  // namespace mygame::sdk
