#pragma once
// Keeps the stack of screens, the cached hidden screens and the current screen; one per process, made on
// first use from the resource "Screen/ScreenManager" and kept across scene loads. The instance, the
// canvas's sorting order and the lookups by screen type come from UIManager.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/core/BaseScreen.h"
#include "sdk/core/UIManager.h"

namespace GamePlugins {

using ScreenTemplate = UITemplate;

class ScreenManager : public UIManager<ScreenManager, BaseScreen> {
public:
    static constexpr const char* kResourcePath = "Screen/ScreenManager";
    static constexpr const char* kLogHead = "mysdk: Screen ";

    engine::Weak<BaseScreen> currentScreen;
    std::vector<ScreenTemplate> screenTemplates;
    std::shared_ptr<ScreenStack> screenStacks = std::make_shared<ScreenStack>();
    std::vector<engine::Weak<BaseScreen>> cacheScreen;
    std::vector<engine::Weak<BaseScreen>> ExistScreen;  // the screens found under `parent`

    // The lists the shared manager steps work on.
    static constexpr auto kTemplates = &ScreenManager::screenTemplates;
    static constexpr auto kStack = &ScreenManager::screenStacks;
    static constexpr auto kCache = &ScreenManager::cacheScreen;
    static constexpr auto kExisting = &ScreenManager::ExistScreen;

    void awake() override;

    // A popup opens over the current screen (its controls go off), or the last popup closed.
    void showPopup();
    void hidePopup();
    void getExixtScreen();
};

}  // namespace GamePlugins
