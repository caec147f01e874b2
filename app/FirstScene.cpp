#include "app/FirstScene.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
// Remote configuration, analytics and attribution fronts
#include "ads/orchestration/AdsEditorCtr.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/GameAdsHelperBridge.h"
// The AdMob adapters
#include "ads/admob/AdsAdmobMy.h"
#include "ads/admob/AdsAdmobMyLow.h"
// The AdMob plugin bridges
#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "ads/bridge/AdsMaxMyBridge.h"
#include "ads/bridge/AdsMyTargetBridge.h"
#include "ads/bridge/AdsMyYandexBridge.h"
#include "ads/networks/AdsIron.h"
#include "ads/networks/AdsMaxMy.h"
#include "ads/networks/AdsMyTarget.h"
#include "ads/networks/AdsMyYandex.h"
#include "ads/networks/AdsToponMe.h"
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
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/services/ApiManager.h"
#include "sdk/core/SdkPopups.h"
#include "sdk/core/SplashLoadingCtr.h"
#include "sdk/facade/WrapperChoiseAge.h"
#include "sdk/facade/WrapperChoiseLang.h"
// Game content
#include "app/content/FlagPictures.h"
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

// As addLongLived, on an inactive object: the component wakes when the caller activates it.
template <typename T>
T& addLongLivedInactive(const char* name) {
    auto& object = engine::GameObject::create(name);
    object.setActive(false);
    engine::dontDestroyOnLoad(object);
    return object.addComponent<T>();
}

// ---- Session manager ----
// The session manager's object carries the two layers it shows over the game: the splash popup's
// canvas and the wait overlay before a first-open ad (hidden; child 1 is its loading element).
engine::Canvas& overlayCanvas(const char* name, engine::GameObject& parent, int sortingOrder) {
    return engine::uibuild::scaledCanvas(name, parent, sortingOrder, {1080.0f, 1920.0f});
}

void addSessionManager() {
    using namespace mygame::sdk;
    SplashLoadingCtr::registerPrefab(engine::Engine::get().resources());
    WrapperChoiseLang::registerPrefab(engine::Engine::get().resources());
    WrapperChoiseAge::registerPrefab(engine::Engine::get().resources());
    // This product asks for the language and the age on a first run; a value the remote configuration
    // stored before stays.
    if (!PlayerPrefsBase::Instance().HasKey(SDKManager::kLangAgeConfigKey))
        PlayerPrefsBase::Instance().setInt(SDKManager::kLangAgeConfigKey, 3);
    registerSdkPopups(engine::Engine::get().resources());
    auto& object = engine::GameObject::create("SDKManager");
    object.setActive(false);  // the manager's creation step sees its scene settings
    engine::dontDestroyOnLoad(object);
    engine::Canvas& loading = overlayCanvas("CanvasLoading", object, 100);
    engine::Canvas& waiting = overlayCanvas("CanvasWaitAds", object, 110);
    engine::Canvas& update = overlayCanvas("CanvasUpdate", object, 120);  // the update prompt's layer
    engine::RectTransform& overlay = engine::RectTransform::create("PopupShowFirstAds", &waiting.rectTransform());
    overlay.stretchToParent();
    engine::RectTransform& dim = engine::RectTransform::create("Dim", &overlay);
    dim.stretchToParent();
    dim.gameObject().addComponent<engine::Image>().setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    engine::RectTransform& wait = engine::RectTransform::create("Loading", &overlay);
    wait.stretchToParent();
    auto& text = wait.gameObject().addComponent<engine::Text>();
    text.setText("LOADING...");
    text.setFontSize(64.0f);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    text.setRaycastTarget(false);
    overlay.gameObject().setActive(false);
    auto& session = object.addComponent<SDKManager>();
    session.CanvasLoading = &loading.gameObject();
    session.PopupShowFirstAds = &overlay.gameObject();
    session.canvasUpdate = &update.gameObject();
    object.setActive(true);
}
// ---- end of the session manager ----

// ---- Ad manager and its adapters ----
// Where a store build keeps its own ironSource app key.
constexpr const char* kIronAppKeySetting = "mem_iron_app_key";

// The manager registers the adapters its scene references name when it is created, so each adapter is
// made first and the manager's object is activated once the references are set.
void addAdsManager() {
    using namespace mygame::sdk;
    auto& manager = addLongLivedInactive<AdsHelper>("AdsHelper");
    auto& admob = addLongLived<AdsAdmobMy>("AdsAdmobMy");
    manager.adsAdmobMy = &admob;
    admob.advhelper = &manager;
    auto& low = addLongLived<AdsAdmobMyLow>("AdsAdmobMyLow");
    manager.adsAdmobMyLower = &low;
    low.advhelper = &manager;
    // ironSource takes its app key from the scene before its creation step reads it: the desktop
    // build's account at the SDK stand-in, unless a store build stored its own.
    auto& iron = addLongLivedInactive<AdsIron>("AdsIron");
    iron.android_app_id = PlayerPrefsBase::Instance().getString(kIronAppKeySetting, "loopstage-desktop");
    iron.gameObject().setActive(true);
    manager.adsIron = &iron;
    iron.advhelper = &manager;
    auto& myTarget = addLongLived<AdsMyTarget>("AdsMyTarget");
    manager.adsMyTarget = &myTarget;
    myTarget.advhelper = &manager;
    auto& yandex = addLongLived<AdsMyYandex>("AdsMyYandex");
    manager.adsMyYandex = &yandex;
    yandex.advhelper = &manager;
    // The inert MAX (slot 60) and TopOn adapters: registered, never enabled.
    auto& maxMy = addLongLived<AdsMaxMy>("AdsMaxMy");
    manager.adsApplovinMaxMy = &maxMy;
    maxMy.advhelper = &manager;
    auto& topon = addLongLived<AdsToponMe>("AdsToponMe");
    manager.adsToponMe = &topon;
    topon.advhelper = &manager;
    manager.gameObject().setActive(true);
    // The ad preview panel and its loading overlay sit with the ad manager (development tooling).
    AdsEditorCtr::create(manager.gameObject());
}
// ---- end of the ad manager and its adapters ----


void addServiceFronts() {
    using namespace mygame::sdk;
    if (!AdsProcessCB::Exists()) addLongLived<AdsProcessCB>("AdsProcessCB");
    if (!MainThreadDispatcher::Exists()) addLongLived<MainThreadDispatcher>("MainThreadDispatcher");
    if (!SDKManager::Instance()) addSessionManager();
    if (!AdsHelper::Instance()) addAdsManager();
    // The Java side addresses its app-open, consent and app-state messages to this object by name.
    if (!GameAdsHelperBridge::Instance()) addLongLived<GameAdsHelperBridge>(GameAdsHelperBridge::ObjectName);
    // The two AdMob lines, each with its own Java controller; each bridge names its object itself.
    if (!AdsAdmobMyBridge::Instance()) addLongLived<AdsAdmobMyBridge>("AdMobBridge");
    if (!AdsAdmobMyLowBridge::Instance()) addLongLived<AdsAdmobMyLowBridge>("AdMobLowBridge");
    // The myTarget, Yandex and MAX controllers' bridges, each naming its object itself.
    if (!AdsMyTargetBridge::Instance()) addLongLived<AdsMyTargetBridge>("MyTargetBridge");
    if (!AdsMyYandexBridge::Instance()) addLongLived<AdsMyYandexBridge>("MyYandexBridge");
    if (!AdsMaxMyBridge::Instance()) addLongLived<AdsMaxMyBridge>("MaxBridge");
    if (!ImageLoader::Instance()) addLongLived<ImageLoader>("ImageLoader").gameObject().addComponent<DownLoadUtil>();
    if (!Myapi::ApiManager::Instance()) addLongLived<Myapi::ApiManager>("ApiManager");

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
    registerGameResources(engine.resources());
    registerFlags(engine.resources());
    // The first scene holds the long-lived objects of the game and the SDK as they are built.
    engine.registerScene(0, "Main", [] {
        addDeviceFacade();
        // ---- Game content (app/content/GameContent.cpp) ----
        // The game's objects, built with the scene; the game root waits for the splash end
        // (SDKManager::CBFinishloadDing) to initialise them and show the home screen.
        addGameContent();
        // ---- end of the game content ----
        addServiceFronts();
    });
}

}  // namespace app
