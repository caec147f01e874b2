#include "app/FirstScene.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
// Remote configuration, analytics and attribution fronts
#include "ads/orchestration/AdsHelper.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/config/AnalyticCommonParam.h"
#include "sdk/config/AppsFlyerHelperScript.h"
#include "sdk/config/FBHelper.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/SDKManager.h"
// Game content
#include "app/content/GameContent.h"

namespace app {

namespace {

// ---- Device facade ----
// The device facade lives for the whole process on the object named "GameHelper", which the device
// plugin addresses its native messages to; the messages hand their work to MainThreadDispatcher.
void addDeviceFacade() {
    // The package the store pages and links are built from.
    engine::Application::setIdentifier(mygame::sdk::AppConfig::appid);
    if (!mygame::sdk::MainThreadDispatcher::Exists()) {
        auto& queue = engine::GameObject::create("MainThreadDispatcher");
        queue.addComponent<mygame::sdk::MainThreadDispatcher>();
        engine::dontDestroyOnLoad(queue);
    }
    if (mygame::sdk::GameHelper::Instance()) return;  // kept from an earlier load of this scene
    auto& facade = engine::GameObject::create("GameHelper");
    facade.addComponent<mygame::sdk::GameHelper>();
    engine::dontDestroyOnLoad(facade);
}
// ---- end of the device facade ----

// ---- Remote configuration, analytics and attribution fronts ----
// Each front lives for the whole process on its own object. The fronts hand the vendor services'
// callbacks to the main-thread queues, and the attribution front writes the session's media values and
// the ad manager's logic switch, so those objects are made first when the scene has none yet.
template <typename T>
T& addLongLived(const char* name) {
    auto& object = engine::GameObject::create(name);
    engine::dontDestroyOnLoad(object);
    return object.addComponent<T>();
}

void addServiceFronts() {
    using namespace mygame::sdk;
    if (!AdsProcessCB::Exists()) addLongLived<AdsProcessCB>("AdsProcessCB");
    if (!MainThreadDispatcher::Exists()) addLongLived<MainThreadDispatcher>("MainThreadDispatcher");
    if (!SDKManager::Instance()) addLongLived<SDKManager>("SDKManager");
    if (!AdsHelper::Instance()) addLongLived<AdsHelper>("AdsHelper");
    if (!ImageLoader::Instance()) addLongLived<ImageLoader>("ImageLoader").gameObject().addComponent<DownLoadUtil>();

    addLongLived<FIRhelper>("FIRhelper");
    addLongLived<AnalyticCommonParam>("AnalyticCommonParam");
    // The attribution service calls its listener back by this object's name.
    auto& attribution = addLongLived<AppsFlyerHelperScript>("AppsFlyerObject");
    // The desktop build's account at the attribution stand-in; a store build sets its own key and app id
    // in the settings (AppsFlyerHelperScript::kDevKeySetting, kAppIdSetting), which take precedence.
    attribution.devKey = "loopstage-desktop";
    attribution.appID = AppConfig::appid;
    attribution.isDebug = false;
    attribution.getConversionData = true;
    attribution.isLogCon = 1;
    addLongLived<AdjustHelper>("AdjustHelper");
    addLongLived<FBHelper>("FBHelper");
}
// ---- end of the remote configuration, analytics and attribution fronts ----

}  // namespace

void registerScenes(engine::Engine& engine) {
    // The first scene holds the long-lived objects of the game and the SDK as they are built.
    engine.registerScene(0, "Main", [] {
        addDeviceFacade();
        addServiceFronts();
        // ---- Game content (app/content/GameContent.cpp) ----
        // The in-game stage with the phase the host asked for.
        addGameContent(openingPhase());
        // ---- end of the game content ----
    });
}

}  // namespace app
