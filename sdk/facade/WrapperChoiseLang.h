#pragma once
// The language popup "Popup/UIChooseLanguage" and its closing: the age popup next when it is asked for,
// else the interstitial "full_chooseage" and the end of the first-run choice. Acts once, then destroys
// the popup. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class ResourceRegistry;
}  // namespace engine

namespace mygame::sdk {

class WrapperChoiseLang : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/UIChooseLanguage";
    // The popup built in code: a backdrop, the title, the language list (ChooseLanguageCtr) and the
    // done button, which closes it.
    static void registerPrefab(engine::ResourceRegistry& resources);

    engine::Weak<engine::Button> btClose;
    bool isCallAction = false;

    void start() override;
    void onClose();
};

}  // namespace mygame::sdk
