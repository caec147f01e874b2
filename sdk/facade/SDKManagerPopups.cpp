// The session manager's ready-made popups: rating prompt, no-connection warning, update prompt and the
// purchases-not-supported notice. Part of SDKManager (see SDKManager.h); here because the popups reach the
// device facade, the analytics front and the player levels.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/PopupNoConnectionCtr.h"
#include "sdk/core/PopupRateCtl.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkPopups.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/UpdateGameController.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"

namespace mygame::sdk {

namespace {

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Applied to the scale that the resource brings, on all three axes.
constexpr float kTabletScale = 0.9f;

// Makes a popup from its resource at the origin of `parent`, unrotated; null (logged) when the resource is
// missing or fails. With `tabletScale`, a tablet-shaped screen scales the popup's first child to 0.9 of
// the size the resource gave it, once, here.
engine::GameObject* makePopup(const char* path, engine::GameObject* parent, bool tabletScale) {
    const auto prefab = engine::Resources::load(path);
    // A missing prefab skips the instantiation, so both kinds of failure end in the one null check
    // below.
    engine::GameObject* popup = prefab ? engine::Resources::instantiate(prefab, parent) : nullptr;
    if (!popup) {
        engine::Log::warning(std::string("mysdk: sdkmanager popup ") + path + " could not be made");
        return nullptr;
    }
    if (engine::RectTransform* rect = engine::RectTransform::of(*popup)) {
        rect->setAnchoredPosition({0.0f, 0.0f});
        rect->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    // Must stay in the making step: the callers keep the popup and show it again, and scaling at
    // each showing would shrink it from 0.9 to 0.81 and further.
    if (tabletScale && SdkUtil::isiPad() && popup->childCount() > 0) {
        if (engine::RectTransform* first = engine::RectTransform::of(*popup->child(0))) {
            const engine::Vector3 scale = first->localScale();
            first->setLocalScale({scale.x * kTabletScale, scale.y * kTabletScale, scale.z * kTabletScale});
        }
    }
    return popup;
}

// Called by showRate and showNotSupportIAP after each activation, so a reused popup is fitted to
// its parent again. A popup without a RectTransform is left as it is.
void stretch(engine::GameObject& popup) {
    if (engine::RectTransform* rect = engine::RectTransform::of(popup)) rect->stretchToParent();
}

}  // namespace

bool SDKManager::showRate() {
    SdkUtil::logd("aaaaa showRate0");
    // A stored 1 ends the prompt for good, before any popup is made. The answer is true when the
    // popup is put on screen, and false here or when it cannot be made.
    if (prefs().getInt(PopupRateCtl::kRatedKey, 0) == 1) return false;
    SdkUtil::logd("aaaaa showRate1");
    PopupRateCtl* popup = ratePopControl.get();
    if (!popup) {
        engine::GameObject* object = makePopup(PopupRateCtl::kResourcePath, overlayParent(), true);
        popup = object ? object->getComponent<PopupRateCtl>() : nullptr;
        if (!popup) return false;
        // These functions connect the popup to analytics and to the device facade. They are set
        // once, when the popup is made, and stay with it when it is shown again.
        popup->sendEvent = [](const std::string& name) { FIRhelper::logEvent(name); };
        popup->requestReview = [] {
            // The facade is looked up at the time of the call, so the popup holds no pointer that
            // could outlive it.
            if (GameHelper* device = GameHelper::Instance()) device->rate();
            else engine::Log::warning("mysdk: rate: no device facade to ask for a review");
        };
        // Stored after its functions are set, so a popup found through this field is ready for
        // use.
        ratePopControl = popup;
    }
    popup->gameObject().setActive(true);
    stretch(popup->gameObject());
    return true;
}

bool SDKManager::isShowRate(int32_t level) {
    // A comma on both sides makes the search match whole numbers: ",22," is found in the default
    // list but ",2," is not. A stored "4,22" first becomes ",4,22,". Spaces inside the list would
    // prevent a match.
    std::string levels = prefs().getString("mem_lv_showrate", ",4,22,41,");
    if (levels.empty()) return false;
    if (levels.front() != ',') levels.insert(levels.begin(), ',');
    if (levels.back() != ',') levels.push_back(',');
    return levels.find("," + std::to_string(level) + ",") != std::string::npos;
}

bool SDKManager::checkConnection(const std::string& title, const std::string& msg) {
    // True tells the caller to go on. Being offline is accepted while the session count and the
    // common level are both below their limits: with the defaults, session 9 at level 20 passes,
    // while session 10 or level 50 brings up the popup and answers false.
    if (engine::Network::reachability() != engine::NetworkReachability::NotReachable) return true;
    if (prefs().getInt("mem_gl_count_play", 0) < prefs().getInt("cf_count_open_checkcon", 10) &&
        GameRes::LevelCommon() < prefs().getInt("cf_lv_checkcon", 50))
        return true;
    showPopupNotConnection(title, msg);
    return false;
}

void SDKManager::showPopupNotConnection(const std::string& title, const std::string& msg) {
    PopupNoConnectionCtr* popup = PopupLoseConnection.get();
    if (!popup) {
        engine::GameObject* object = makePopup(PopupNoConnectionCtr::kResourcePath, overlayParent(), true);
        popup = object ? object->getComponent<PopupNoConnectionCtr>() : nullptr;
        if (!popup) return;
        PopupLoseConnection = popup;
    }
    // The popup is activated before its texts are passed, and both happen at each showing, so a
    // reused popup gets the new title and message.
    popup->gameObject().setActive(true);
    popup->show(title, msg);
}

void SDKManager::showUpdate(int32_t verup, int32_t status, const std::string& gameid, const std::string& link,
                            const std::string& title, const std::string& des) {
    UpdateGameController* popup = updateGameController.get();
    if (!popup) {
        // This popup sits under the update canvas instead of beside the overlay, and it is not
        // scaled for tablets.
        engine::GameObject* object = makePopup(UpdateGameController::kResourcePath, canvasUpdate.get(), false);
        popup = object ? object->getComponent<UpdateGameController>() : nullptr;
        if (!popup) return;
        object->setActive(false);  // shown only after its version test
        // Like the rating popup, it reaches the device through functions that look the facade up
        // when they are called; without one, the tap leaves a warning and nothing opens.
        popup->openLink = [](const std::string& url) {
            if (GameHelper* device = GameHelper::Instance()) device->gotoLink(url);
            else engine::Log::warning("mysdk: update: no device facade to open the link");
        };
        popup->openStore = [](const std::string& id) {
            if (GameHelper* device = GameHelper::Instance()) device->gotoStore(id);
            else engine::Log::warning("mysdk: update: no device facade to open the store");
        };
        updateGameController = popup;
    }
    // The popup itself decides from these values whether it appears, which is why nothing here
    // activates it.
    popup->showUpdate(verup, status, gameid, link, title, des);
}

void SDKManager::showNotSupportIAP() {
    engine::GameObject* popup = PopupNotSupportIAP.get();
    if (!popup) {
        // The object is used directly, with no component to look up, so a made popup is enough to
        // be kept and shown.
        popup = makePopup(kPopupNotSupportIAPPath, overlayParent(), false);
        if (!popup) return;
        PopupNotSupportIAP = popup;
    }
    popup->setActive(true);
    stretch(*popup);
}

engine::GameObject* SDKManager::overlayParent() const {
    // Popups made here become siblings of the overlay. Null when there is no overlay or it has no
    // parent; the popup is then made without a parent.
    engine::GameObject* overlay = PopupShowFirstAds.get();
    return overlay ? overlay->parent() : nullptr;
}

}  // namespace mygame::sdk
