#pragma once
// One click layer of native-ad slots: the slots that lie in one plane of the screen (a screen, or a popup
// over it), in the order they joined. Layers form one stack per process (AdsNativeWrapper::listLayerNative),
// and only the views of the topmost layer take clicks. Main thread only.
#include <vector>

#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdsNativeWrapper;

class LayerNativeOb {
public:
    std::vector<engine::Weak<AdsNativeWrapper>> listNativeOb;
};

}  // namespace mygame::sdk
