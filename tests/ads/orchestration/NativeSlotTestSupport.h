#pragma once
// Native-ad slots built as a scene builds them (fields set before the slot wakes, its view a direct
// child), and a world for the slot's direct load route: the AdMob adapter over a scripted mobile ads
// service, its "nt_main" placement holding three units.
#include <string>

#include "ads/orchestration/AdsNativeObject.h"
#include "ads/orchestration/AdsNativeWrapper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/support/ScriptedMobileAds.h"

namespace native_slot_testing {

using mygame::sdk::AdsNativeObject;
using mygame::sdk::AdsNativeWrapper;
using mygame::sdk::E_PlacementNative;

// Slot fields set before the slot wakes, as a scene sets them.
struct SlotFields {
    E_PlacementNative placement = E_PlacementNative::nt_main;
    int32_t layerObject = -1;
    int32_t timeRefresh = 45;
    int32_t timeRefreshWhenEnable = 60;
    int32_t timeDelayShow = 0;
    bool withIcon = true;
};

// Builds a slot object with its view as a direct child (an icon image on the view) and the slot
// component, fields set while the object is inactive, then activates it.
inline AdsNativeWrapper& makeSlot(const SlotFields& f, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine::GameObject::create("slot", parent);
    object.setActive(false);
    engine::RectTransform& rect = engine::RectTransform::ensure(object);
    rect.setSizeDelta({600.0f, 300.0f});
    engine::GameObject& viewObject = engine::GameObject::create("view", &object);
    engine::RectTransform::ensure(viewObject).setSizeDelta({600.0f, 300.0f});
    viewObject.addComponent<engine::Button>();  // the promoted game's click
    AdsNativeObject& view = viewObject.addComponent<AdsNativeObject>();
    engine::GameObject& iconObject = engine::GameObject::create("icon", &viewObject);
    engine::RectTransform::ensure(iconObject);
    view.iconImg = &iconObject.addComponent<engine::Image>();
    engine::GameObject& headline = engine::GameObject::create("headline", &viewObject);
    engine::RectTransform::ensure(headline);
    view.headlineTxt = &headline.addComponent<engine::Text>();
    if (!f.withIcon) iconObject.setActive(false);
    AdsNativeWrapper& slot = object.addComponent<AdsNativeWrapper>();
    slot.placement = f.placement;
    slot.layerObject = f.layerObject;
    slot.timeRefresh = f.timeRefresh;
    slot.timeRefreshWhenEnable = f.timeRefreshWhenEnable;
    slot.timeDelayShow = f.timeDelayShow;
    object.setActive(true);
    return slot;
}

inline AdsNativeObject& viewOf(AdsNativeWrapper& slot) { return *slot.adNativeObject.get(); }

struct DirectWorld : admob_testing::AdapterWorld {
    testing_support::InstalledMobileAds sdk;
    DirectWorld() {
        config().adCfPlacementNative = "nt_main,1,ca-app-pub-9/nt-a;ca-app-pub-9/nt-b;ca-app-pub-9/nt-c";
        helper.adsAdmobMy = &admob;
        step();
    }
};

// A slot whose first request through the ad manager never comes during a test.
inline SlotFields directFields() {
    SlotFields f;
    f.timeDelayShow = 1000;
    return f;
}

}  // namespace native_slot_testing
