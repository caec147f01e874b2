#pragma once
// The age popup "Popup/UIChooseAge" and its closing: the interstitial "full_chooseage" (unless its rule
// turns it off) and the end of the first-run choice. Closes by itself after TimeAutoClose seconds when
// that is above 5. Acts once, then destroys the popup. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class ResourceRegistry;
}  // namespace engine

namespace mygame::sdk {

class WrapperChoiseAge : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/UIChooseAge";
    // The popup built in code: a backdrop, the title, the age between its two step buttons
    // (ChooseAgeCtr) and the confirm button, which closes it.
    static void registerPrefab(engine::ResourceRegistry& resources);

    engine::Weak<engine::Button> btClose;
    int32_t TimeAutoClose = -1;  // seconds; 5 or less: no automatic close
    bool isCallAction = false;

    void start() override;
    void onClose();
};

}  // namespace mygame::sdk
