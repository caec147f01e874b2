/*
 * Fills one native-ad view from three sources: the ad manager's answer, a promoted game while no
 * network ad has loaded, and a direct walk down the placement's list of ad units. getAd starts a
 * promo load and then asks the ad manager; both finish later, and statusAllowPushMoromo decides
 * whether a late promo picture may still reach the view. onAdResult is the single point where a
 * network ad takes over, for the ad manager's answers and for the direct route alike. Every
 * delayed step holds the slot weakly and looks it up again before touching it. The click-layer
 * stack is shared by all slots, so each join or leave recomputes the click state of every view in
 * it.
 */
#include "ads/orchestration/AdsNativeWrapper.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

#include "ads/admob/AdsAdmobMy.h"
#include "ads/admob/AdsNativeAdmob.h"
#include "ads/admob/NativeAdDelivery.h"
#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdks/mobileads/AdLoader.h"
#include "platform/sdks/mobileads/NativeAd.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/PromoGameOb.h"

namespace mygame::sdk {

namespace {

using vendor::mobileads::AdLoader;
using vendor::mobileads::NativeAd;

// Lower bound of timeRefresh in seconds: onEnable turns 5 into 20 and leaves 45 alone.
constexpr int32_t kMinRefresh = 20;
constexpr int32_t kMinRefreshWhenEnable = 15;
constexpr float kStartWait = 0.2f;
// Just above zero, so enqueue takes the delayed overload and the view gets the ad in a later
// queued step, not inside onDirectLoaded.
constexpr float kHandOverDelay = 0.001f;

// The click layers of every slot of the running engine (a process on a phone).
struct NativeLayerStack {
    // The last element is the topmost layer, the one whose views take clicks. A layer with a
    // positive id is held here and in the map by the same shared pointer, so adding or removing
    // one has to touch both.
    std::vector<std::shared_ptr<LayerNativeOb>> listLayerNative;  // bottom first
    std::map<int32_t, std::shared_ptr<LayerNativeOb>> dicLayerNative;
};

NativeLayerStack& layers() { return engine::Engine::get().subsystem<NativeLayerStack>(); }

// Queues `action` on the main-thread queue; false (logged) when the scene has no queue.
bool enqueue(std::function<void()> action, float delay) {
    // An exception from the queue becomes a false return, and the action is lost with everything
    // it captured. Callers that must go on, such as start and checkShowStart, then do the work at
    // once.
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
        return true;
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads native adntWrapper enqueue ex=") + e.what());
        return false;
    }
}

using nativead::Delivery;
using nativead::held;

// Matches by pointer only and never dereferences an entry. The result tells checkRemoveLayer
// whether this layer held the slot, so a layer is dropped as empty only after a real removal.
bool removeSlot(LayerNativeOb& layer, const AdsNativeWrapper* slot) {
    auto& list = layer.listNativeOb;
    auto it = std::find_if(list.begin(), list.end(), [slot](const auto& w) { return w.get() == slot; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void dropLayer(std::vector<std::shared_ptr<LayerNativeOb>>& stack, const std::shared_ptr<LayerNativeOb>& layer) {
    auto it = std::find(stack.begin(), stack.end(), layer);
    if (it != stack.end()) stack.erase(it);
}

}  // namespace

// The direct load route's loader in flight and its event subscriptions (ended with it).
struct AdsNativeWrapper::DirectLoad {
    // Both members move into the ad's record once an ad arrives, because impression, click and
    // close events come after loading and need their subscriptions alive.
    std::shared_ptr<AdLoader> loader;
    std::vector<std::shared_ptr<void>> subscriptions;
};

std::string placementName(E_PlacementNative placement) {
    // Indexed by the enum's number, so the order here must match E_PlacementNative: 3 gives
    // "nt_main". With 13 names, -1 and 13 both fall back to "nt_default". A new placement needs
    // its name added at the same position.
    static const char* const kNames[] = {"nt_default", "nt_choise_langage", "nt_splash", "nt_main", "nt_shop",
                                         "nt_loading", "nt_win", "nt_lose", "nt_setting", "nt_profile",
                                         "nt_other1", "nt_other2", "nt_other3"};
    const auto idx = static_cast<int32_t>(placement);
    if (idx < 0 || idx >= static_cast<int32_t>(std::size(kNames))) return kNames[0];
    return kNames[idx];
}

std::vector<std::shared_ptr<LayerNativeOb>>& AdsNativeWrapper::listLayerNative() { return layers().listLayerNative; }
std::map<int32_t, std::shared_ptr<LayerNativeOb>>& AdsNativeWrapper::dicLayerNative() { return layers().dicLayerNative; }

// ---- Lifecycle ----

void AdsNativeWrapper::awake() {
    if (!adNativeObject) {
        // The view is a direct child of the slot's object.
        for (engine::GameObject* child : gameObject().children()) {
            if (AdsNativeObject* view = child->getComponent<AdsNativeObject>()) {
                adNativeObject = view;
                break;
            }
        }
    }
    if (AdsNativeObject* view = adNativeObject.get()) {
        // Set before initAd, which looks for a slot on the parent object only when none was given.
        view->parentAd = this;
        view->initAd();
    } else {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper has no view");
    }
}

// Runs on every activation, but asks for content only once start has set isStart; the first
// request therefore comes from start and is not made twice.
void AdsNativeWrapper::onEnable() {
    isDestroyed = false;
    checkAddLayer();
    if (timeRefresh < kMinRefresh) timeRefresh = kMinRefresh;
    // Same effect as a lower bound of 15: 14 becomes 15, and 15 stays.
    if (timeRefreshWhenEnable <= 14) timeRefreshWhenEnable = kMinRefreshWhenEnable;
    if (isStart) {
        const int64_t now = SdkUtil::CurrentTimeMilis();
        if (isLoaed) {
            // With the default of 60, a slot re-enabled 59 s after its last load keeps its ad, and
            // one re-enabled at 60 s asks for a new one. A slot that never had a network ad skips
            // this wait and asks on every re-enable.
            if (now - tLoadAd >= int64_t{timeRefreshWhenEnable} * 1000) {
                // Stamped before the answer is known, so the refresh timer in update counts from
                // this request and does not send another right behind it.
                tLoadAd = now;
                getAd();
            }
        } else {
            getAd();
        }
    }
    // Comes after the request and hides a view that has nothing to show: on the first activation
    // isLoaed and isShowMyGame are both false.
    showAds();
}

void AdsNativeWrapper::start() {
    // Forgets any earlier network ad, so the getAd that follows starts with a promoted game as a
    // stopgap.
    tCount4CheckRefresh = 0.0;
    isLoading = false;
    isLoaed = false;
    isDestroyed = false;
    if (AdsHelper::Instance()) {
        takeAdManager();
        isStart = true;
        checkShowStart();
        return;
    }
    // The ad manager may come a little later in the first frames: one short wait, then the slot goes on
    // with or without it.
    const engine::Weak<AdsNativeWrapper> self(this);
    const bool queued = enqueue(
        [self] {
            AdsNativeWrapper* slot = self.get();
            if (!slot || slot->gone()) return;
            slot->takeAdManager();
            slot->isStart = true;
            slot->checkShowStart();
        },
        kStartWait);
    // If the wait cannot be queued, the slot starts right away and adManager is left unset;
    // requests through AdsHelper look the helper up themselves and do not depend on it.
    if (!queued) {
        isStart = true;
        checkShowStart();
    }
}

void AdsNativeWrapper::update() {
    // Nothing to refresh until a network ad has loaded or a promoted game is on view; before that,
    // the pending request is left to finish.
    if (!isLoaed && !isShowMyGame) return;
    // Scaled delta times the time scale once more: a paused game (time scale 0) never refreshes.
    tCount4CheckRefresh += engine::Time::deltaTime() * engine::Time::timeScale();
    if (tCount4CheckRefresh < 1.0) return;
    tCount4CheckRefresh = 0.0;
    // Two clocks work together: scaled time only decides how often to look, while the age of the
    // content is real time. With timeRefresh 45, content loaded at 0 ms is refreshed at the first
    // check at or after 45000 ms.
    const int64_t now = SdkUtil::CurrentTimeMilis();
    if (now - tLoadAd < int64_t{timeRefresh} * 1000) return;
    // Starting from -1 makes the next check come after two scaled seconds instead of one.
    tCount4CheckRefresh = -1.0;
    // Set before the request, so a refresh that fails or never answers is tried again after a full
    // timeRefresh, not at the next check.
    tLoadAd = now;
    refresh();
}

void AdsNativeWrapper::refresh() {
    // A network ad is asked for again; a promoted game is only rotated.
    if (isLoaed) getAd();
    else getPromo();
}

// A disabled slot gives up its place in the stack, so the layer below can become the top one and
// take clicks.
void AdsNativeWrapper::onDisable() { checkRemoveLayer(false); }

void AdsNativeWrapper::onDestroy() {
    // Set first, so an answer that arrives during the calls below is refused by gone().
    isDestroyed = true;
    if (AdsHelper* helper = AdsHelper::Instance()) helper->freeNative(adNativeObject.get());
    checkRemoveLayer(true);
    ttTmpContent.reset();
    direct_.reset();  // ends the direct route's subscriptions
    // The record is held weakly because the view owns it. If it has already been released, the
    // lock gives null and there is nothing left to end.
    if (auto record = directRecord_.lock()) record->destroyAd();
}

// The second test covers the time between the request to destroy the object and onDestroy, when
// isDestroyed is still false.
bool AdsNativeWrapper::gone() const { return isDestroyed || destroyPending(); }

void AdsNativeWrapper::takeAdManager() {
    // The cast gives null when the adapter is of another type; loadAd then finds no placement and
    // stops.
    if (AdsHelper* helper = AdsHelper::Instance()) adManager = dynamic_cast<AdsAdmobMy*>(helper->adsAdmobMy.get());
}

void AdsNativeWrapper::checkShowStart() {
    if (timeDelayShow < 1) {
        getAd();
        return;
    }
    const engine::Weak<AdsNativeWrapper> self(this);
    const bool queued = enqueue(
        [self] {
            AdsNativeWrapper* slot = self.get();
            if (slot && !slot->gone()) slot->getAd();
        },
        static_cast<float>(timeDelayShow));
    // Without a queue the delay is skipped, not the request.
    if (!queued) getAd();
}

// ---- Requests ----

bool AdsNativeWrapper::ruleSaysNotShown() const {
    AdsHelper* helper = AdsHelper::Instance();
    // No helper, or no rule for the placement, counts as permission to show; only an explicit flag
    // of 0 hides the view.
    if (!helper) return false;
    const AdCfPlacement* rule = helper->getCfAdsPlacement(placementKey(), defaultShow);
    return rule && rule->flagShow == 0;
}

void AdsNativeWrapper::hideView() {
    if (AdsNativeObject* view = adNativeObject.get()) view->gameObject().setActive(false);
}

void AdsNativeWrapper::getAd() {
    if (gone()) return;
    if (ruleSaysNotShown()) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper getAd cf not show");
        hideView();
        return;
    }
    // Promoted games are a stopgap until the first network ad. A slot without a game picks one, a
    // slot whose game is not on view loads that game's pictures again, and one already showing its
    // game leaves it alone.
    if (!isLoaed) {
        if (!myGamePromo) {
            getPromo();
            statusAllowPushMoromo = 1;
        } else if (!isShowMyGame) {
            loadAndShowPromo();
            statusAllowPushMoromo = 1;
        }
    }
    AdsHelper* helper = AdsHelper::Instance();
    if (!helper) {
        // No ad manager in this session: the promoted game is all the slot shows.
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper getAd no ads helper");
        return;
    }
    const engine::Weak<AdsNativeWrapper> self(this);
    // isLoaed tells the ad manager whether this slot has had a network ad before. The callback may
    // come at any later time, so it holds the slot weakly.
    helper->showNative(placementKey(), adNativeObject.get(), isLoaed, stillShowWhenRmAd,
                       [self](AD_State state) {
                           if (AdsNativeWrapper* slot = self.get()) slot->onAdResult(state);
                       },
                       defaultShow);
}

void AdsNativeWrapper::onAdResult(AD_State state) {
    if (gone()) return;  // a late answer to a slot being destroyed binds nothing
    SdkUtil::logd("ads native " + placementKey() + " adntWrapper cb=" + toString(state));
    switch (state) {
        case AD_State::AD_LOAD_OK:
            // Only a fresh load sets isLoaed and restarts the refresh clock; AD_LOAD_FROM_EXIST
            // below leaves both as they were.
            isLoaed = true;
            tLoadAd = SdkUtil::CurrentTimeMilis();
            [[fallthrough]];
        case AD_State::AD_LOAD_FROM_EXIST:
            // A network ad is (or is about to be) in the view: promo pictures still on their way are
            // dropped, and the view takes clicks as a network ad.
            statusAllowPushMoromo = -1;
            isShowMyGame = false;
            if (AdsNativeObject* view = adNativeObject.get()) view->switchAdType(0);
            break;
        case AD_State::AD_LOAD_FAIL:
            if (!isLoaed) getPromo();  // after a first network ad, the last one stays on view
            break;
        default:
            break;
    }
}

// ---- Promoted game ----

void AdsNativeWrapper::getPromo() {
    if (gone()) return;
    if (ruleSaysNotShown()) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper getPromo cf not show");
        hideView();
        return;
    }
    FIRhelper* fir = FIRhelper::Instance();
    // Picks anew on each call, which is how a refresh rotates the games. With no service or no
    // game, myGamePromo is null and loadAndShowPromo returns without changing the view.
    myGamePromo = fir ? fir->getGame4Native(static_cast<int32_t>(AdOrientation)) : nullptr;
    loadAndShowPromo();
}

void AdsNativeWrapper::loadAndShowPromo() {
    if (gone()) return;
    if (!stillShowWhenRmAd && AdsHelper::isRemoveAds(0)) {
        // Deactivates the slot's whole object, not just the view, so the slot's own timer stops
        // too.
        gameObject().setActive(false);
        return;
    }
    if (!myGamePromo) return;
    // Opens the gate for this load. If a network ad arrives before the pictures do, onAdResult
    // sets it to -1 and pushPromoGame drops them.
    statusAllowPushMoromo = 0;
    // The callbacks carry this game along, so pictures are shown with the game they belong to even
    // if getPromo has since picked another.
    const std::shared_ptr<PromoGameOb> game = myGamePromo;
    const bool wide = AdOrientation == MyAdNativeOrient::Horizontal;
    const engine::Weak<AdsNativeWrapper> self(this);
    // Horizontal loads imgH at 556 x 256, Vertical loads imgV at 256 x 292.
    ImageLoader::loadImageTexture(wide ? game->imgH : game->imgV, wide ? 556 : 256, wide ? 256 : 292,
                                  [self, game](std::shared_ptr<const engine::Texture2D> content) {
                                      if (AdsNativeWrapper* slot = self.get()) slot->onPromoContent(game, std::move(content));
                                  });
}

void AdsNativeWrapper::onPromoContent(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> content) {
    // A failed content picture leaves the view as it is; the icon is not requested.
    if (gone() || !content) return;
    AdsNativeObject* view = adNativeObject.get();
    const std::string iconUrl = game->getImg(0);
    // A game without an icon link is shown without an icon: a request for nothing would never answer.
    if (!view || !view->isActiveIcon() || iconUrl.empty()) {
        pushPromoGame(std::move(game), nullptr, std::move(content));
        return;
    }
    ttTmpContent = content;
    const engine::Weak<AdsNativeWrapper> self(this);
    ImageLoader::loadImageTexture(iconUrl, 100, 100,
                                  [self, game, content](std::shared_ptr<const engine::Texture2D> icon) {
                                      AdsNativeWrapper* slot = self.get();
                                      if (!slot || slot->gone()) return;
                                      // Released whether or not the icon loaded. A null icon is
                                      // passed on, and the game is shown with its content picture
                                      // only.
                                      slot->ttTmpContent.reset();
                                      slot->pushPromoGame(game, std::move(icon), content);
                                  });
}

void AdsNativeWrapper::pushPromoGame(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> ttIcon,
                                     std::shared_ptr<const engine::Texture2D> ttContent) {
    // The gate is tested here, after both downloads, because a network ad may have arrived during
    // either of them.
    if (gone() || statusAllowPushMoromo < 0) return;
    AdsNativeObject* view = adNativeObject.get();
    if (!view) return;
    // Restarts the refresh clock, so the game stays for a full timeRefresh before it is rotated.
    tLoadAd = SdkUtil::CurrentTimeMilis();
    isShowMyGame = true;
    view->pushPromoToNative(std::move(game), std::move(ttIcon), std::move(ttContent));
    // Clicks go to the promo button only after the view holds the new game, so a click cannot open
    // the game shown before.
    view->switchAdType(1);
}

void AdsNativeWrapper::showAds() {
    if (!stillShowWhenRmAd && AdsHelper::isRemoveAds(0)) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper showAds not show isrm");
        gameObject().setActive(false);
        return;
    }
    AdsNativeObject* view = adNativeObject.get();
    if (!view) return;
    if (ruleSaysNotShown()) {
        view->gameObject().setActive(false);
        return;
    }
    view->gameObject().setActive(isLoaed || isShowMyGame);
}

// ---- Click layers ----

void AdsNativeWrapper::checkAddLayer() {
    // A slot with a known positive id joins that layer at its present height; any other slot gets
    // a new layer on top. With the stack A, 5, B, a slot of layer 5 leaves B on top, while a slot
    // with id -1 goes above B and takes the clicks.
    NativeLayerStack& stack = layers();
    std::shared_ptr<LayerNativeOb> layer;
    if (layerObject > 0) {
        auto found = stack.dicLayerNative.find(layerObject);
        if (found != stack.dicLayerNative.end()) {
            layer = found->second;  // joined where it stands in the stack
        } else {
            layer = std::make_shared<LayerNativeOb>();
            stack.dicLayerNative[layerObject] = layer;
            stack.listLayerNative.push_back(layer);
        }
    } else {
        layer = std::make_shared<LayerNativeOb>();
        stack.listLayerNative.push_back(layer);
    }
    // Keeps a slot from being listed twice, since one removal takes out only one entry.
    if (std::none_of(layer->listNativeOb.begin(), layer->listNativeOb.end(), [this](const auto& w) { return w.get() == this; }))
        layer->listNativeOb.emplace_back(this);
    applyClicks();
}

void AdsNativeWrapper::checkRemoveLayer(bool isDestroy) {
    SdkUtil::logd("ads native " + placementKey() + " adntWrapper checkRemoveLayer isDestroy=" + (isDestroy ? "True" : "False"));
    NativeLayerStack& stack = layers();
    auto registered = layerObject > 0 ? stack.dicLayerNative.find(layerObject) : stack.dicLayerNative.end();
    if (registered != stack.dicLayerNative.end()) {
        // A copy of the pointer is needed: erasing the map entry destroys registered->second, and
        // dropLayer still has to find the layer in the list.
        std::shared_ptr<LayerNativeOb> layer = registered->second;
        if (removeSlot(*layer, this) && layer->listNativeOb.empty()) {
            stack.dicLayerNative.erase(registered);
            dropLayer(stack.listLayerNative, layer);
        }
    } else {
        // Slots without a shared id are found by search, from the top down, as their layer is not
        // in the map.
        for (auto it = stack.listLayerNative.rbegin(); it != stack.listLayerNative.rend(); ++it) {
            std::shared_ptr<LayerNativeOb> layer = *it;
            if (!removeSlot(*layer, this)) continue;
            // Erasing from the vector invalidates the loop's iterator, so the loop must end right
            // after this.
            if (layer->listNativeOb.empty()) dropLayer(stack.listLayerNative, layer);
            break;
        }
    }
    // The layer that is now last gets its clicks back. The departed slot's view is no longer
    // visited and keeps its last setting.
    applyClicks();
}

void AdsNativeWrapper::applyClicks() {
    auto& stack = layers().listLayerNative;
    for (size_t i = stack.size(); i-- > 0;) {
        // With three layers, index 2 gets true and indexes 1 and 0 get false. Lower views are
        // switched off explicitly, as they may have been on top before.
        const bool top = i + 1 == stack.size();
        // A copy: a view's click mode never changes the layers, but the list is not held across calls.
        const std::vector<engine::Weak<AdsNativeWrapper>> slots = stack[i]->listNativeOb;
        for (const auto& weak : slots) {
            AdsNativeWrapper* slot = weak.get();
            if (!slot) continue;
            if (AdsNativeObject* view = slot->adNativeObject.get()) view->setEnableClick(top);
        }
    }
}

// ---- Direct load route ----

void AdsNativeWrapper::loadAd() {
    if (isLoading) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper loadAd isloading");
        return;
    }
    AdsAdmobMy* admob = adManager.get();
    AdPlacementNative* adpl = admob ? admob->getPlNt(placementKey()) : nullptr;
    if (!adpl) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper loadAd not pl");
        return;
    }
    // Stays true across the whole walk down the list, so a second loadAd cannot start a parallel
    // one. Each way out of the walk has to clear it.
    isLoading = true;
    adEcmpLoad = adpl->adECPM;
    tryLoadNative(0);
}

void AdsNativeWrapper::tryLoadNative(int idxId) {
    if (gone()) {
        isLoading = false;
        return;
    }
    // Also ends the walk for an empty list, where index 0 is already out of range.
    if (idxId < 0 || static_cast<size_t>(idxId) >= adEcmpLoad.list.size()) {
        SdkUtil::logd("ads native " + placementKey() + " adntWrapper tryload not id idxId=" + std::to_string(idxId));
        isLoading = false;
        return;
    }
    const std::string id = adEcmpLoad.list[static_cast<size_t>(idxId)].adsId;
    auto load = std::make_shared<DirectLoad>();
    load->loader = AdLoader::ForNativeAd(id);
    // The SDK raises these on its own thread: each only queues its work for the main thread, where the
    // slot is looked up again.
    const engine::Weak<AdsNativeWrapper> self(this);
    const std::string key = placementKey();
    using vendor::mobileads::AdFailedToLoadEventArgs;
    using vendor::mobileads::EventArgs;
    using vendor::mobileads::NativeAdEventArgs;
    load->subscriptions.push_back(held(load->loader->subscribeNativeAdLoaded([self, idxId, id](const NativeAdEventArgs& a) {
        // The ad travels in a shared holder because a queued std::function must be copyable. If
        // the queue refuses the action or the slot is gone, the holder is released with the ad
        // still in it.
        auto delivery = std::make_shared<Delivery>();
        delivery->ad = a.nativeAd;
        enqueue(
            [self, idxId, id, delivery] {
                AdsNativeWrapper* slot = self.get();
                if (!slot || slot->gone()) return;  // the delivery destroys the ad
                // Takes the ad out and leaves the holder empty, so ownership passes to the record.
                slot->onDirectLoaded(idxId, id, std::exchange(delivery->ad, nullptr));
            },
            0.0f);
    })));
    load->subscriptions.push_back(held(load->loader->subscribeAdFailedToLoad([self, idxId](const AdFailedToLoadEventArgs& a) {
        enqueue(
            [self, idxId, message = a.loadAdError.GetMessage()] {
                if (AdsNativeWrapper* slot = self.get()) slot->onDirectFailed(idxId, message);
            },
            0.0f);
    })));
    const auto logged = [key, id](const char* what) {
        return [line = "ads native " + key + " adntWrapper " + what + " id=" + id](const EventArgs&) {
            enqueue([line] { SdkUtil::logd(line); }, 0.0f);
        };
    };
    load->subscriptions.push_back(held(load->loader->subscribeNativeAdImpression(logged("HandleNativeAdImpression"))));
    load->subscriptions.push_back(held(load->loader->subscribeNativeAdOpening(logged("HandleNativeAdOpening"))));
    load->subscriptions.push_back(held(load->loader->subscribeNativeAdClosed(logged("HandleNativeAdClosed"))));
    // Captures only strings, so the click is still counted if the slot goes away before the queue
    // runs.
    load->subscriptions.push_back(held(load->loader->subscribeNativeAdClicked([key, id](const EventArgs&) {
        enqueue(
            [key, id] {
                SdkUtil::logd("ads native " + key + " adntWrapper HandleNativeAdClicked id=" + id);
                if (SDKManager* sdk = SDKManager::Instance()) sdk->onClickAd();
            },
            0.0f);
    })));
    SdkUtil::logd("ads native " + key + " adntWrapper tryload id=" + id);
    // Must come before LoadAd: load is a local, and without this owner the loader and its
    // subscriptions would end when the function returns.
    direct_ = load;
    load->loader->LoadAd(vendor::mobileads::AdRequest{});
}

void AdsNativeWrapper::onDirectLoaded(int idxId, const std::string& unitId, std::shared_ptr<NativeAd> ad) {
    (void)idxId;
    auto record = std::make_shared<AdsNativeAdmob>();
    record->adUnitId = unitId;
    record->nativeAd = std::move(ad);
    record->isLoaded = true;
    record->tLoaded = SdkUtil::CurrentTimeMilis();
    record->placement = placementKey();
    if (direct_) {
        // Moves the loader and subscriptions to the record, so they live as long as the ad and the
        // slot can start another direct load without cutting them off.
        record->loader = std::move(direct_->loader);
        record->subscriptions = std::move(direct_->subscriptions);
        direct_.reset();
    }
    isLoading = false;
    tLoadAd = SdkUtil::CurrentTimeMilis();
    // A null ad has no paid event to subscribe to but still goes to the view, which answers
    // AD_LOAD_FAIL; onAdResult then falls back to a promoted game if no network ad has loaded yet.
    if (record->nativeAd) {
        const engine::Weak<AdsNativeWrapper> self(this);
        record->subscriptions.push_back(held(record->nativeAd->subscribePaidEvent(
            [self, unitId](const vendor::mobileads::AdValueEventArgs& a) {
                enqueue(
                    [self, unitId, value = a.adValue] {
                        if (AdsNativeWrapper* slot = self.get()) slot->onDirectPaid(unitId, value);
                    },
                    0.0f);
            })));
    }
    AdsNativeObject* view = adNativeObject.get();
    if (!view) {
        // With no view nothing would ever show or release the ad, so it is ended here.
        record->destroyAd();
        return;
    }
    // The ad is the slot's own: an earlier one of this route is ended, as the view is about to drop it.
    if (auto earlier = directRecord_.lock(); earlier && earlier != record) earlier->destroyAd();
    directRecord_ = record;
    // This is the strong reference that keeps the record alive after the queued step below has
    // run.
    view->adNative = record;
    const engine::Weak<AdsNativeWrapper> self(this);
    const bool queued = enqueue(
        [self, record] {
            AdsNativeWrapper* slot = self.get();
            if (!slot || slot->gone()) return;
            AdsNativeObject* target = slot->adNativeObject.get();
            if (!target || target->adNative != record) return;  // the view took another ad meanwhile
            // The view's answer goes to the slot like the ad manager's: the view then takes clicks as a
            // network ad and promo pictures on their way are dropped.
            target->pushNative2View(slot->placementKey(), record->nativeAd, [self](AD_State state) {
                if (AdsNativeWrapper* s = self.get()) s->onAdResult(state);
            });
        },
        kHandOverDelay);
    // The hand-over will never run, so the ad is ended at once instead of staying bound unseen.
    if (!queued) record->destroyAd();
}

void AdsNativeWrapper::onDirectFailed(int idxId, const std::string& message) {
    SdkUtil::logd("ads native " + placementKey() + " adntWrapper HandleAdFailedToLoad=" + message);
    // Ends the failed attempt's subscriptions before the next one starts, so its late events
    // cannot be mixed up with the new attempt.
    direct_.reset();
    if (gone()) {
        isLoading = false;
        return;
    }
    // With three units, a failure at index 1 tries index 2, and a failure at index 2 ends the
    // walk. The view is not told, so whatever it shows stays.
    if (static_cast<size_t>(idxId) + 1 < adEcmpLoad.list.size()) tryLoadNative(idxId + 1);
    else isLoading = false;
}

void AdsNativeWrapper::onDirectPaid(const std::string& unitId, const vendor::mobileads::AdValue& value) {
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() / 1000;
    // Clamped before multiplying, because signed overflow is undefined. 2500 becomes 2500000, and
    // anything above 9223372036854775 is reported as 9223372036854775000; negative values are
    // limited the same way.
    const int64_t reported = (value.value > kLargest ? kLargest : value.value < -kLargest ? -kLargest : value.value) * 1000;
    FIRhelper::logEventAdsPaidAdmob(4, unitId, static_cast<int32_t>(value.precision), value.currencyCode, reported);
    FIRhelper::logEvent("show_ads_nt");
    FIRhelper::logEvent("show_ads_nt_0");
}

}  // namespace mygame::sdk
