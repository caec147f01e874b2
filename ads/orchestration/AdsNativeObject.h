#pragma once
// A native-ad slot in a screen: the object a native ad is drawn into. The ad manager hands it to the
// AdMob adapter to show an ad in, and hides it (deactivates its game object) when the placement may
// not show one.
#include "platform/engine/Component.h"

namespace mygame::sdk {

class AdsNativeObject : public engine::Component {};

}  // namespace mygame::sdk
