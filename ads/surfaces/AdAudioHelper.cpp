/*
 * Runs audio ads as a gated rotation over registered networks. On waking, the first instance
 * builds the registry by type and subscribes to consent results; start then reads the stored list
 * into ListTypeAdUse, keeping just the types with a live network. A static show call first passes
 * letThrough, then getAd walks the rotation from idxShow, and the network it finds draws the ad.
 * Networks report back through onShowAd and onCloseAd, whose timestamp feeds the next time check.
 * Registration must come before the rotation is built, because list entries are checked against
 * the registry.
 */
#include "ads/surfaces/AdAudioHelper.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<AdAudioHelper>;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

const char* boolText(bool value) { return value ? "True" : "False"; }

// A network that still takes part: alive and not being destroyed.
BaseAdAudio* live(const engine::Weak<BaseAdAudio>& handle) {
    // The handle can still give an object whose destruction has been requested but not finished,
    // so both checks are needed.
    BaseAdAudio* ad = handle.get();
    return ad && !ad->destroyPending() ? ad : nullptr;
}

// A decimal integer filling the whole piece (surrounding spaces allowed).
bool parseType(std::string_view piece, int32_t& out) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    // from_chars stops at the first character that is no digit, so the end check rejects a piece
    // such as "1x" instead of reading it as 1.
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    return error == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

AdAudioHelper* AdAudioHelper::Instance() { return First::get(); }

void AdAudioHelper::awake() {
    // A later instance returns before setting registered_, so its start does nothing even if it
    // runs before the object is gone.
    if (!First::claim(*this)) {
        engine::destroy(gameObject());
        return;
    }
    registered_ = true;
    listAdUse.clear();
    for (const engine::Weak<BaseAdAudio>& handle : listAdRes) {
        BaseAdAudio* ad = live(handle);
        if (!ad) continue;
        const int32_t type = static_cast<int32_t>(ad->typeAdAudio);
        // emplace leaves an existing entry untouched, which is what makes the first network of a
        // type win.
        if (!listAdUse.emplace(type, handle).second) {
            engine::Log::debug("mysdk: adau AdAudioHelper type=" + std::to_string(type) +
                               " registered twice: the first network is kept");
        }
    }
    forEachNetwork([](BaseAdAudio& ad) { ad.onAwake(); });
    engine::Weak<AdAudioHelper> self(*this);
    // The handler holds a weak handle, so a consent result that arrives after this component is
    // gone is dropped.
    consent_ = GameAdsHelperBridge::CBRequestGDPR.subscribe([self](int32_t state, std::string des) {
        if (AdAudioHelper* front = self.get()) front->onShowCmp(state, des);
    });
    isPlayAudioMob = false;
    engine::dontDestroyOnLoad(gameObject());
}

void AdAudioHelper::start() {
    if (!registered_) return;
    initListAdAu(prefs().getString("cf_list_adaudio", "0,1,0"));
    CfCountShowAudioMob = prefs().getInt("cf_count_show_aodiomob", 3);
    forEachNetwork([](BaseAdAudio& ad) { ad.onStart(); });
}

void AdAudioHelper::onDestroy() { consent_.unsubscribe(); }

// Liveness is checked right before each call, so a network destroyed by an earlier network's call
// in the same pass is skipped.
template <typename Fn>
void AdAudioHelper::forEachNetwork(Fn&& fn) const {
    // A copy of the handles: a network's call may change the front's registry.
    const auto networks = listAdUse;
    for (const auto& [type, handle] : networks) {
        if (BaseAdAudio* ad = live(handle)) fn(*ad);
    }
}

BaseAdAudio* AdAudioHelper::network(int32_t type) const {
    const auto found = listAdUse.find(type);
    return found == listAdUse.end() ? nullptr : live(found->second);
}

// Rebuilds the rotation from scratch. With "0,1,0" and no live network of type 1 the result is 0,
// 0. A list with no pieces, such as "" or ",", falls back to addRes2Use, while a list whose pieces
// all fail to parse or match leaves the rotation empty and getAd then returns null.
void AdAudioHelper::initListAdAu(const std::string& datalist) {
    engine::Log::debug("mysdk: adau AdAudioHelper initListAdAu=" + datalist);
    ListTypeAdUse.clear();
    if (prefs().getInt("cf_adaudio_enable", 1) != 1) return;
    std::vector<std::string_view> pieces;
    std::string_view rest(datalist);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // Without a comma, find gives npos and substr takes the whole rest, so the last piece
        // needs no separate handling.
        const std::string_view piece = rest.substr(0, comma);
        if (!piece.empty()) pieces.push_back(piece);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (pieces.empty()) {
        addRes2Use();
    } else {
        for (const std::string_view piece : pieces) {
            int32_t type = 0;
            if (parseType(piece, type) && network(type)) ListTypeAdUse.push_back(type);
        }
    }
    // A shorter new rotation may leave the old position past its end; a position that still fits
    // is kept.
    if (idxShow >= static_cast<int32_t>(ListTypeAdUse.size())) idxShow = 0;
}

void AdAudioHelper::addRes2Use() {
    for (const engine::Weak<BaseAdAudio>& handle : listAdRes) {
        if (BaseAdAudio* ad = live(handle)) ListTypeAdUse.push_back(static_cast<int32_t>(ad->typeAdAudio));
    }
}

bool AdAudioHelper::isOverTimeShow() const {
    // Held in 64 bits so that the conversion to milliseconds cannot overflow; the default of 90
    // becomes 90000. The bound is inclusive, and tShowAd starts at 0, so the first ad does not
    // wait.
    const int64_t delta = prefs().getInt("cf_adaudio_deltatime", 90);
    return SdkUtil::CurrentTimeMilis() - tShowAd >= delta * 1000;
}

BaseAdAudio* AdAudioHelper::getAd() {
    const int32_t count = static_cast<int32_t>(ListTypeAdUse.size());
    for (int32_t tries = 0; tries < count; ++tries) {
        if (idxShow < 0 || idxShow >= count) idxShow = 0;
        BaseAdAudio* ad = network(ListTypeAdUse[static_cast<size_t>(idxShow)]);
        // The position moves on before the network is asked, so the next call starts after the one
        // returned here. With the rotation 0, 1, 0 and idxShow 2, the last entry is tried and
        // idxShow wraps to 0. Each entry is tried at most once per call.
        idxShow = idxShow + 1 >= count ? 0 : idxShow + 1;
        if (ad && ad->isShow()) return ad;
    }
    return nullptr;
}

bool AdAudioHelper::letThrough(int32_t coFullDefault) {
    const int32_t shown = prefs().getInt("count_full_4_point", 0);
    const int32_t needed = prefs().getInt("cf_adaudio_cofull", coFullDefault);
    engine::Log::debug("mysdk: adau AdAudioHelper show cofuu=" + std::to_string(shown) +
                       ", cf=" + std::to_string(needed));
    AdAudioHelper* front = Instance();
    if (!front) return false;
    const bool overTime = front->isOverTimeShow();
    // The comparison is strict: a needed count of 0 lets a show through from the first counted
    // interstitial, and 3 from the fourth. A stored "cf_adaudio_cofull" replaces the default of
    // both show forms.
    if (overTime && shown > needed && prefs().getInt("cf_adaudio_enable", 1) == 1) return true;
    engine::Log::debug(std::string("mysdk: adau AdAudioHelper show cf time=") + boolText(overTime));
    return false;
}

void AdAudioHelper::show(engine::Canvas* cv, engine::RectTransform* rectTf) {
    if (!letThrough(0)) return;
    // Instance() can be used without a null check here because letThrough returns false when there
    // is no front.
    if (BaseAdAudio* ad = Instance()->getAd()) ad->show(cv, rectTf);
}

void AdAudioHelper::show(int32_t xOffset, int32_t yOffset, int32_t size) {
    if (!letThrough(3)) return;
    if (BaseAdAudio* ad = Instance()->getAd()) ad->show(xOffset, yOffset, size);
}

// Goes through the registry and not the rotation, so networks that the configured list leaves out
// are hidden too.
void AdAudioHelper::hide() {
    if (AdAudioHelper* front = Instance()) front->forEachNetwork([](BaseAdAudio& ad) { ad.hideAds(); });
}

void AdAudioHelper::close() {
    if (AdAudioHelper* front = Instance()) front->forEachNetwork([](BaseAdAudio& ad) { ad.close(); });
}

void AdAudioHelper::onShowAd(BaseAdAudio*) { tShowAd = SdkUtil::CurrentTimeMilis(); }

// Closing restarts the wait that showing began. With the default 90 seconds, an ad shown at second
// 0 and closed at second 30 holds back the next one until second 120.
void AdAudioHelper::onCloseAd(BaseAdAudio*) { tShowAd = SdkUtil::CurrentTimeMilis(); }

void AdAudioHelper::onShowCmp(int32_t state, const std::string& des) {
    // The consent text is never logged, only its length.
    SdkUtil::logd("adau AdAudioHelper onShowCmp state=" + std::to_string(state) +
                  " len=" + std::to_string(des.size()));
    if (state == 0) {
        forEachNetwork([](BaseAdAudio& ad) { ad.onShowCmpNative(); });
    } else if (state == 1 && des.size() > 5) {
        prefs().setString("mem_iab_tcv2", des);
        forEachNetwork([&des](BaseAdAudio& ad) { ad.onCMPOK(des); });
    }
}

}  // namespace mygame::sdk
