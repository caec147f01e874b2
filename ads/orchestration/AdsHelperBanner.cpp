// The ad manager's banners: the banner network lists, the banner request and its walk over the lists,
// the native collapsible and the collapsible banner, the rectangle banner, the hides, the adapters'
// banner callbacks and the 20 s reload routine.
#include "ads/orchestration/AdsHelper.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelperShow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"
#include "sdk/facade/GameRes.h"

namespace mygame::sdk {

using ads_detail::boolText;

namespace {

// The period of the reload routine, which is also the finest step at which it notices that a load
// result has gone stale.
constexpr double kReloadBannerSeconds = 20.0;
constexpr int64_t kLoadOkStaleMs = 60000;
// Sits just under the 20 s period and is compared with a strict >, so a failure noted exactly one
// period earlier already counts: 20000 > 19999.
constexpr int64_t kLoadFailStaleMs = 19999;
constexpr int32_t kBannerNativeKey = 20;  // the AdMob banner-native in the banner lists
constexpr int32_t kLowLineKey = 10;       // its stand-in in the registry
// A mask for one bit, not a value to compare with: a fullFlagFor2vscl of 5 has the bit set and
// passes, 3 does not.
constexpr int32_t kBitCollapsible = 4;    // fullFlagFor2vscl: collapsible banners allowed

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Process-wide, so it belongs to the running engine.
struct BannerEvents {
    engine::Event<int, engine::Rect> highBanner;
    engine::Event<std::string, AD_State> bnCl;
};

BannerEvents& bannerEvents() { return engine::Engine::get().subsystem<BannerEvents>(); }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty one matches at each
// position and the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// A banner name: a collapsible name becomes a banner name, and "bn_" goes in front when missing.
std::string bannerName(std::string placement) {
    // Each "cl_" in the name is replaced, not only the leading one. "cl_home" becomes "bn_home",
    // so a request handed over from the collapsible banner uses a banner name.
    if (startsWith(placement, "cl_")) placement = replaceAll(std::move(placement), "cl_", "bn_");
    return ads_detail::withPrefix(std::move(placement), "bn_");
}

// The collapsible name of a banner name.
std::string collapsibleName(const std::string& name) {
    // The inverse of bannerName for simple names: "bn_home" gives "cl_home". The replacement has
    // to come first, or the prefix would land in front of the old one as "cl_bn_home".
    return ads_detail::withPrefix(replaceAll(name, "bn_", "cl_"), "cl_");
}

// Whole seconds, because the placement rules' timeShow and delTime are compared in this unit.
int64_t unixSeconds() { return SdkUtil::CurrentTimeMilis() / 1000; }

// std::to_string writes six decimals, so 1.5 starts as "1.500000" and ends as "1.5". The zero
// stripping stops at the point, which keeps the zeros of whole numbers: "100.000000" becomes
// "100." and then "100".
std::string floatText(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// For log lines only. A destroyed adapter shows as "-", so a list of types 0 and 10 with a dead
// entry between them reads "0,-,10,".
std::string entryKeys(const std::vector<engine::Weak<AdsBase>>& list) {
    std::string out;
    for (const engine::Weak<AdsBase>& entry : list) {
        const AdsBase* ads = entry.get();
        out += (ads ? std::to_string(ads->adsType) : std::string("-")) + ",";
    }
    return out;
}

}  // namespace

engine::Event<int, engine::Rect>& AdsHelper::CBGetHighBanner() { return bannerEvents().highBanner; }
engine::Event<std::string, AD_State>& AdsHelper::CB4BnCl() { return bannerEvents().bnCl; }

// ---- Network lists ----

void AdsHelper::initListBN() {
    // The lists are built from the configuration's keys, so nothing can be filled without it and
    // the present lists stay as they are.
    if (!currConfig) return;
    // Disabled adapters are filtered out only while at least one adapter is enabled. With none
    // enabled the filter is dropped and the configured networks are taken as they stand.
    bool anyEnabled = false;
    for (const RegisteredAds& entry : listAds) {
        const AdsBase* ads = entry.ads.get();
        if (ads && ads->isEnable) anyEnabled = true;
    }
    // Rebuilds one list in the order of its keys. A key listed twice gives two entries, and a key
    // without a registered adapter is left out. The entries are weak, so an adapter destroyed
    // later shows up as null in the walk.
    auto fill = [&](std::vector<engine::Weak<AdsBase>>& list, const std::vector<int32_t>& keys) {
        list.clear();
        for (int32_t key : keys) {
            AdsBase* ads = registeredAds(key);
            // Key 20 names the AdMob banner-native; the low line's registration stands for it.
            if (!ads && key == kBannerNativeKey) ads = registeredAds(kLowLineKey);
            if (!ads || (anyEnabled && !ads->isEnable)) continue;
            list.emplace_back(ads);
        }
    };
    fill(listStepShowBNCircle, currConfig->bnStepShowCircle);
    // An empty first list falls back to the enabled adapters in registration order, without types
    // 10 and 11. The second list has no such fallback and may stay empty.
    if (listStepShowBNCircle.empty()) {
        for (const RegisteredAds& entry : listAds) {
            AdsBase* ads = entry.ads.get();
            if (ads && ads->isEnable && ads->adsType != 10 && ads->adsType != 11) listStepShowBNCircle.emplace_back(ads);
        }
    }
    fill(listStepShowBNRe, currConfig->bnStepShowRe);
    // The show cursor outlives a rebuild, so it must be brought back into range when the new list
    // is shorter. With 2 entries left, a cursor of 2 becomes 0 while 1 is kept.
    if (idxBNShowCircle >= static_cast<int32_t>(listStepShowBNCircle.size())) idxBNShowCircle = 0;
    SdkUtil::logd("ads bn listbn=" + entryKeys(listStepShowBNCircle) + "_" + entryKeys(listStepShowBNRe));
    initMyBanner();
    loadCfAdsPlacement();
}

void AdsHelper::initMyBanner() {
    // The stored text holds an image and an action separated by ';'. Empty parts are dropped, so
    // "img;;act" gives "img" and "act", and parts after the second are ignored. Text that is too
    // short or has fewer than two parts leaves both fields unchanged.
    const std::string stored = prefs().getString("key_my_banner", "");
    if (stored.size() < 6) return;
    std::vector<std::string_view> parts;
    for (std::string_view part : text::split(stored, ';'))
        if (!part.empty()) parts.push_back(part);
    if (parts.size() < 2) return;
    imgBanner = std::string(parts[0]);
    actionBanner = std::string(parts[1]);
}

// ---- Shared checks ----

bool AdsHelper::bannersOff() {
    // One true condition is enough. The requests ask this at the start and the ad callbacks ask it
    // again when the answer arrives, because ads can be removed while a banner is loading.
    return isSwitchedOffForRegion() || isRemoveAds(0) || isNoAdsTime() || isDisableAds(0);
}

void AdsHelper::hideBgBanner() {
    if (engine::Image* image = ImgBgBanner.get()) image->gameObject().setActive(false);
}

void AdsHelper::fitBgBanner(AD_BANNER_POS location, int width) {
    const float dpi = engine::Screen::dpi();
    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    SdkUtil::logd("ads bn " + memPlacementBn + " showbanner w=" + std::to_string(width) + ", dpi=" + floatText(dpi) +
                  ", screen width=" + std::to_string(screenWidth));
    engine::Image* image = ImgBgBanner.get();
    if (!image || screenWidth <= 0 || screenHeight <= 0) return;
    // The width is density-independent, so dpi / 160 turns it into pixels, with 4 pixels of margin
    // in total. At 320 dpi a width of 320 is 640 + 4 = 644 pixels, and on a screen 1280 wide half
    // is 644 / 2560, about 0.25. The anchors then run from about 0.25 to 0.75.
    const float half = (dpi * static_cast<float>(width) / 160.0f + 4.0f) / (2.0f * static_cast<float>(screenWidth));
    // The height assumes a banner of 50 units plus 2 pixels. At 320 dpi that is 102 pixels, or
    // 0.05 of a screen 2040 high, so a top banner is anchored from 0.95 to 1.
    const float height = (dpi * 50.0f / 160.0f + 2.0f) / static_cast<float>(screenHeight);
    engine::RectTransform& rect = image->rectTransform();
    if (location == AD_BANNER_POS::TOP) rect.setAnchors({0.5f - half, 1.0f - height}, {0.5f + half, 1.0f});
    else rect.setAnchors({0.5f - half, 0.0f}, {0.5f + half, height});
}

// Only a negative level asks for the player's level. Zero is a real level and is passed through.
int32_t AdsHelper::normalLevel(int lvShow) const {
    return lvShow < 0 ? GameRes::GetLevel(Level_type::Normal) : lvShow;
}

AdsBase* AdsHelper::admobBanner() const { return registeredAds(0); }

// ---- The banner request ----

void AdsHelper::showBanner(std::string placement, AD_BANNER_POS location, App_Open_ad_Orien orien, int flagCollapse,
                           int width, int maxH, float dxCenter, int dfFlagShow, int lvShow) {
    if (!currConfig) {
        SdkUtil::logd("ads bn " + placement + " showBanner refused: not the ad manager's instance");
        return;
    }
    // With useNativeCollapse at 0 the collapsible request belongs to showBannerCollapse. When that
    // falls back it calls this method with flagCollapse 0, so the two cannot call each other
    // endlessly.
    if (flagCollapse > 0 && useNativeCollapse == 0) {
        showBannerCollapse(std::move(placement), location, orien, width, maxH, dxCenter, dfFlagShow, lvShow);
        return;
    }
    const std::string name = bannerName(std::move(placement));
    SdkUtil::logd("ads bn " + name + " showBanner location=" + std::to_string(static_cast<int>(location)) +
                  ", isCollapse=" + std::to_string(flagCollapse) + ", width=" + std::to_string(width) +
                  ", dxCenter=" + floatText(dxCenter) + " isShowBNAdsMob=" + boolText(admobBanner() != nullptr) +
                  " dfFlagShow=" + std::to_string(dfFlagShow));
    // The refusals come before the request's fields are written, so a refused request hides the
    // background but leaves the walk and the remembered placement of the previous one in force.
    if (bannersOff()) {
        SdkUtil::logd("ads bn " + name + " showBanner is removee ads or disable");
        hideBgBanner();
        return;
    }
    // Any negative level means the player's Normal level, for the collapsible gate and its preload.
    const int32_t level = normalLevel(lvShow);
    // The gate can only turn the collapsible part off; the plain banner still goes ahead. With
    // lvStart 5 and level 3, flagCollapse drops to 0. A placement without a rule passes this part
    // and depends on the configuration bit alone.
    if (flagCollapse > 0) {
        if (const AdCfPlacement* rule = getCfAdsPlacement(collapsibleName(name), dfFlagShow)) {
            if (rule->flagShow <= 0 || level < rule->lvStart) flagCollapse = 0;
        }
        if (flagCollapse > 0 && (currConfig->fullFlagFor2vscl & kBitCollapsible) == 0) {
            SdkUtil::logd("ads bn " + name + " showbanner not show cl currConfig.fullFlagFor2vscl=" +
                          std::to_string(currConfig->fullFlagFor2vscl));
            flagCollapse = 0;
        }
    }
    const int32_t minApi = prefs().getInt("android_build_ver_show_bn", 0);
    if (minApi > 0) {
        // An unreadable version stays at 0, which is below each positive minimum, so the banner is
        // then refused rather than shown.
        int32_t api = 0;
        try {
            api = SdkUtil::getAndroidBuildVersion();
        } catch (const std::exception& e) {
            SdkUtil::logd("ads bn " + name + " showbanner android version unreadable ex=" + e.what());
        }
        if (api < minApi) {
            SdkUtil::logd("ads bn " + name + " showbanner android " + std::to_string(api) + " below " +
                          std::to_string(minApi));
            hideBgBanner();
            return;
        }
    }
    // From here on the request is accepted. Its values are kept in fields because showBNCircle
    // reads position, width and offset from them each time it moves to another network, and the
    // reload routine repeats the request with them.
    memPlacementBn = name;
    if (width > 0) fitBgBanner(location, width);
    hideBgBanner();
    bnOrien = orien;
    bnPos = location;
    bnNmFlagCl = flagCollapse;
    bnWidth = width;
    bnDxCenter = dxCenter;
    bnMaxH = maxH;
    isShowBanner = true;
    // A plain request takes charge of the banner place: a collapsible that finishes loading while
    // bnIsCl is false is hidden by its own callback. showBannerCollapse sets bnIsCl again after
    // asking for its filler banner.
    bnIsCl = false;
    clOnScreen_ = false;
    startBannerWalk(false);
    ++bnWalk_;  // this request's walk; whatever an earlier walk hears from now on continues nothing
    // Before initialisation no network is asked. The request is only marked as waiting, with its
    // parameters already stored.
    if (!isInitSuc) {
        isWaitShowBanner = true;
        SdkUtil::logd("ads bn helper wait show banner");
        return;
    }
    isWaitShowBanner = false;
    isBannerLoading = true;
    statusShowBannerAfterCloseNtCl = 0;
    if (flagCollapse > 0) {
        SdkUtil::logd("ads bn helper showbanner show cl");
        // When the native collapsible can be shown, the plain banner is only loaded behind it.
        // useNativeCollapse is not 0 at this point, so loadBanner does not divert to the AdMob
        // collapsible banner. If it cannot be shown, control falls through to the plain banner.
        AdsBase* admob = admobBanner();
        if (admob && admob->showNtCl(collapsibleName(name), static_cast<int>(bnPos), width, dxCenter,
                                     flagCollapse != 2, nullptr)) {
            SdkUtil::logd("ads bn helper showbanner has cl and load bn");
            statusShowBannerAfterCloseNtCl = 1;
            isPreBannerWhenCloseNtCl = false;
            loadBanner(name, orien, true, width, dxCenter, dfFlagShow, level);
            return;
        }
    }
    SdkUtil::logd("ads bn helper showbanner not cl and show bn");
    // Allows one step back of the show cursor in prebannerwhenCloseNtCl, since showBNCircle is
    // about to move that cursor on.
    isPreBannerWhenCloseNtCl = true;
    showBNCircle(name, maxH);
}

// Sets up the walk that nextBannerEntry steps through: stage 0 goes once round the circle list,
// stage 1 once through the second list, and countBNLoad holds the steps left in the stage. An
// empty circle starts directly in stage 1. The lists are built here only if both are empty.
void AdsHelper::startBannerWalk(bool forLoad) {
    if (listStepShowBNCircle.empty() && listStepShowBNRe.empty()) initListBN();
    const auto circle = static_cast<int32_t>(listStepShowBNCircle.size());
    if (idxBNShowCircle >= circle) idxBNShowCircle = 0;
    if (circle == 0) {
        stepBNLoad = 1;
        countBNLoad = static_cast<int32_t>(listStepShowBNRe.size());
        idxBNLoad = 0;
    } else {
        stepBNLoad = 0;
        countBNLoad = circle;
        // A preload starts where the next show would.
        idxBNLoad = forLoad ? idxBNShowCircle : 0;
    }
}

// Hands out the walk's next entry and returns false once both stages are used up. With a circle of
// A, B, C, a show cursor of 1 and a second list of D, E, a show gets B, C, A, D, E. If B answers
// well the cursor stays at 2, so the next show begins with C.
bool AdsHelper::nextBannerEntry(bool forLoad, engine::Weak<AdsBase>& entry) {
    if (countBNLoad <= 0) return false;
    if (stepBNLoad == 1) {
        --countBNLoad;
        if (listStepShowBNRe.empty()) return false;
        const auto size = static_cast<int32_t>(listStepShowBNRe.size());
        // The index is checked again on each step because the list may have been rebuilt shorter
        // since the walk began. An index out of range starts over at 0.
        const int32_t i = idxBNLoad >= 0 && idxBNLoad < size ? idxBNLoad : 0;
        idxBNLoad = i + 1 < size ? i + 1 : 0;
        entry = listStepShowBNRe[static_cast<size_t>(i)];
        return true;
    }
    const auto size = static_cast<int32_t>(listStepShowBNCircle.size());
    // A show moves the lasting cursor and so rotates the networks between requests. A preload
    // moves only idxBNLoad, so it does not use up the next show's turn.
    int32_t& cursor = forLoad ? idxBNLoad : idxBNShowCircle;
    const int32_t i = cursor >= 0 && cursor < size ? cursor : 0;
    if (size > 0) cursor = i + 1 < size ? i + 1 : 0;
    const int32_t left = countBNLoad--;
    // The last circle step prepares the second list before its own entry is returned, so the
    // following call continues there without a gap. idxBNLoad goes back to 0 because a preload
    // used it as its circle cursor.
    if (left <= 1) {
        stepBNLoad = 1;
        idxBNLoad = 0;
        countBNLoad = static_cast<int32_t>(listStepShowBNRe.size());
    }
    if (size == 0) return false;  // the lists were rebuilt empty under the walk
    entry = listStepShowBNCircle[static_cast<size_t>(i)];
    return true;
}

// Called when a walk ends without a network left to ask. Show and preload walks report the same
// event; the operation name in the log lines tells them apart.
void AdsHelper::logBannerWalkError(const std::string& placement, const char* operation) {
    SdkUtil::logd("ads bn " + placement + " err " + operation + " listStepShowBNCircle.Count=" +
                  std::to_string(listStepShowBNCircle.size()) + ", re=" + std::to_string(listStepShowBNRe.size()));
    SdkUtil::logd("ads bn " + placement + " err " + operation + " idxBNShowCircle=" + std::to_string(idxBNShowCircle) +
                  ", idxBNLoad=" + std::to_string(idxBNLoad) + ", stepBNLoad=" + std::to_string(stepBNLoad));
    SdkUtil::logd("ads bn " + placement + " err showbanner stepbn=cir:" + entryKeys(listStepShowBNCircle) +
                  "#re:" + entryKeys(listStepShowBNRe));
    FIRhelper::logEvent("ErrShowBanner");
}

// Called when a network puts a banner up for a walk that is over. A newer request may have asked
// the same network, and a preload raises bnWalk_ without touching bnCurrShow. In both cases the
// banner is still wanted, and hiding it would empty the place.
void AdsHelper::hideLateBanner(AdsBase* ads, bool bannerNative, int32_t key) {
    // Wanted and asked of this very network by the walk in force: it is the banner on screen.
    if (isShowBanner && key == bnCurrShow && !bannersOff()) return;
    SdkUtil::logd("ads bn helper hide late banner of " + std::to_string(key));
    if (!bannerNative) {
        ads->hideBanner();
    } else if (AdsBase* admob = admobBanner()) {
        admob->hideBnNt();
    }
}

// Asks one network and returns; the walk goes on from the callback. A failed load calls this
// method again with the same walk number, and the cursors and counts in the fields make it
// continue at the next network. An entry that cannot be asked still uses up its step.
void AdsHelper::showBNCircle(std::string placement, int maxH) {
    SdkUtil::logd("ads bn " + placement + " showBNCircle stepBNLoad=" + std::to_string(stepBNLoad));
    engine::Weak<AdsBase> entry;
    while (nextBannerEntry(false, entry)) {
        AdsBase* ads = entry.get();
        if (!ads) continue;  // a destroyed adapter is skipped
        // Type 10 is a marker in the list, not the adapter to call. The request goes to the AdMob
        // adapter's banner-native under key 20, which keeps it distinct from that adapter's
        // ordinary banner with key 0.
        const bool bannerNative = ads->adsType == kLowLineKey;
        AdsBase* asked = bannerNative ? admobBanner() : ads;
        if (!asked) continue;  // no AdMob adapter for the banner-native
        const int32_t key = bannerNative ? kBannerNativeKey : ads->adsType;
        // Recorded before the network is asked, so an answer given during the call itself already
        // finds the right key.
        bnCurrShow = key;
        // The first network asked starts the reload routine, and the flag keeps later steps and
        // requests from starting a second one. Both times are set first, so that ages are counted
        // from now.
        if (!isCallReloadBanner) {
            isCallReloadBanner = true;
            tbnLoadFail = tbnLoadOk = now();
            reloadBannerRoutine();
        }
        // The callback may run after the manager or the adapter is gone, so it holds weak
        // references to both. The walk number is copied, because comparing it with the field later
        // shows whether another request, a preload or a hide came in between.
        engine::Weak<AdsHelper> self(this);
        engine::Weak<AdsBase> answering(asked);
        const uint64_t walk = bnWalk_;
        AdCallBack cb = [self, answering, walk, key, bannerNative, placement, maxH](AD_State state) {
            AdsHelper* helper = self.get();
            if (!helper) return;
            SdkUtil::logd("ads bn " + placement + " showBNCircle tmads-" + std::to_string(key) +
                          " show state=" + toString(state));
            const bool onScreen = state == AD_State::AD_LOAD_OK || state == AD_State::AD_SHOW;
            if (walk != helper->bnWalk_ || !helper->isShowBanner || helper->bannersOff()) {
                // A hide, a removal or a later request came first: this walk is over.
                if (onScreen) {
                    if (AdsBase* ads = answering.get()) helper->hideLateBanner(ads, bannerNative, key);
                }
                return;
            }
            // If the collapsible is already up, the plain banner that was filling its place is
            // hidden once it loads. hideBanner raises bnWalk_, so further answers from this walk
            // take the branch above.
            if (state == AD_State::AD_LOAD_OK) {
                helper->isBannerLoading = false;
                // The collapsible banner on screen is in charge.
                if (helper->bnIsCl && helper->clOnScreen_) helper->hideBanner(0, false);
            } else if (state == AD_State::AD_LOAD_FAIL) {
                helper->showBNCircle(placement, maxH);
            }
        };
        if (bannerNative) {
            asked->showBnNt(placement, static_cast<int>(bnPos), bnWidth, maxH, std::move(cb), bnDxCenter);
        } else {
            asked->showBanner(placement, static_cast<int>(bnPos), bnWidth, maxH, std::move(cb), bnDxCenter, false);
        }
        return;
    }
    // Reached only when the walk has no askable network left, so no callback will come to clear
    // the loading flag.
    isBannerLoading = false;
    logBannerWalkError(placement, "showBNCircle");
}

// ---- Preloads ----

void AdsHelper::loadBanner(std::string placement, App_Open_ad_Orien orien, bool isCollapse, int width,
                           float dxCenter, int dfFlagShow, int lvShow) {
    if (!currConfig) return;
    if (isCollapse && useNativeCollapse == 0) {
        loadBannerCollapse(std::move(placement), orien, width, dxCenter, dfFlagShow, lvShow);
        return;
    }
    const std::string name = bannerName(std::move(placement));
    if (bannersOff()) {
        SdkUtil::logd("ads bn " + name + " loadBanner is removee ads or disable");
        hideBgBanner();
        return;
    }
    const AdCfPlacement* rule = getCfAdsPlacement(name, dfFlagShow);
    if (isCollapse && rule) {
        const int32_t level = normalLevel(lvShow);
        SdkUtil::logd("ads bn " + name + " loadBanner cl lv current " + std::to_string(level) +
                      " cf.lvStart=" + std::to_string(rule->lvStart));
        if (level < rule->lvStart) SdkUtil::logd("ads bn " + name + " loadBanner cl lv not show");
        SdkUtil::logd("ads bn " + name + " loadBanner cl cf.maxShow=" + std::to_string(rule->maxShow) +
                      ", cf.countshow=" + std::to_string(rule->countshow));
        if (rule->countshow > rule->maxShow) SdkUtil::logd("ads bn " + name + " loadBanner cl over num show");
    }
    SdkUtil::logd("ads bn " + name + " loadBanner isCollapse=" + boolText(isCollapse));
    // Preloads and shows share the walk's fields. Raising bnWalk_ keeps a failure from an earlier
    // show walk from stepping through the positions set up here.
    startBannerWalk(true);
    ++bnWalk_;
    loadBnCircle(name);
    // Independent of the banner walk's outcome: the native collapsible is requested even if no
    // network in the lists could be asked.
    loadNativeCl4NextShow(name);
}

// The preload counterpart of showBNCircle, driven by its callback in the same way. Only a failed
// load moves it on; another answer ends it. It leaves bnCurrShow and the loading flag alone, so a
// banner on screen keeps its bookkeeping.
void AdsHelper::loadBnCircle(std::string placement) {
    SdkUtil::logd("ads bn " + placement + " loadBnCircle stepBNLoad=" + std::to_string(stepBNLoad));
    engine::Weak<AdsBase> entry;
    while (nextBannerEntry(true, entry)) {
        AdsBase* ads = entry.get();
        if (!ads) continue;
        const bool bannerNative = ads->adsType == kLowLineKey;
        AdsBase* asked = bannerNative ? admobBanner() : ads;
        if (!asked) continue;
        engine::Weak<AdsHelper> self(this);
        const uint64_t walk = bnWalk_;
        AdCallBack cb = [self, walk, placement](AD_State state) {
            AdsHelper* helper = self.get();
            if (!helper) return;
            SdkUtil::logd("ads bn " + placement + " loadBnCircle tmads show state=" + toString(state));
            if (walk != helper->bnWalk_) return;  // a later request took the walk over
            if (state == AD_State::AD_LOAD_FAIL) helper->loadBnCircle(placement);
        };
        if (bannerNative) asked->loadBnNt(placement, std::move(cb));
        else asked->loadBanner(placement, std::move(cb));
        return;
    }
    logBannerWalkError(placement, "loadBnCircle");
}

void AdsHelper::loadNativeCl4NextShow(std::string placement) {
    if (AdsBase* admob = admobBanner()) admob->loadNtCl(collapsibleName(placement), nullptr);
}

// ---- The collapsible banner ----

bool AdsHelper::showBannerCollapse(std::string placement, AD_BANNER_POS location, App_Open_ad_Orien orien, int width,
                                   int maxH, float dxCenter, int dfFlagShow, int lvShow) {
    // The result tells whether the collapsible was asked for or is waiting for initialisation. It
    // is false when a plain banner was requested instead.
    if (!currConfig) return false;
    const std::string name = ads_detail::withPrefix(placement, "cl_");
    if (bannersOff()) {
        SdkUtil::logd("ads bncl " + name + " showBannerCollapse is removee ads or disable");
        hideBgBanner();
        return false;
    }
    memPlacementCl = memPlacementBn = name;
    bnCollapsePos = location;
    bnOrien = orien;
    bnClWidth = width;
    bnClDxCenter = dxCenter;
    bnMaxH = maxH;
    AdCfPlacement* rule = getCfAdsPlacement(name, dfFlagShow);
    const std::string where = "ads bncl " + name + " showBannerCollapse location=" +
                              std::to_string(static_cast<int>(location));
    SdkUtil::logd(where + " pl=" + placement);
    // Flag 0 keeps showBanner from coming back here, and it turns the "cl_" name into a "bn_" name
    // by itself. The level of -1 makes it use the player's Normal level.
    auto fallBack = [&] {
        showBanner(name, location, orien, 0, width, maxH, dxCenter, 1, -1);
        return false;
    };
    if (!rule || rule->flagShow == 0 || (currConfig->fullFlagFor2vscl & kBitCollapsible) == 0) {
        SdkUtil::logd(where + " flagshow = 0 || fullFlagFor2vscl=" + std::to_string(currConfig->fullFlagFor2vscl));
        // With the collapsible switched off for this placement, one that is already up or loading
        // is taken down before the plain banner is requested. The level, count and time refusals
        // below do not do this.
        hideBannerCollapse(false);
        return fallBack();
    }
    const int32_t level = normalLevel(lvShow);
    SdkUtil::logd("ads bncl " + name + " showBannerCollapse lv current=" + std::to_string(level) +
                  " cf.lvStart=" + std::to_string(rule->lvStart));
    if (level < rule->lvStart) {
        SdkUtil::logd(where + " lv not show");
        return fallBack();
    }
    // The show count belongs to one level and restarts at 0 when the level changes. The limit test
    // is strict: with maxShow 3 the counts 0 to 3 pass and 4 is refused.
    if (level != rule->lv4countShow) {
        rule->lv4countShow = level;
        rule->countshow = 0;
        SdkUtil::logd("ads bncl " + name + " showBannerCollapse setlv 4 count");
    } else if (rule->countshow > rule->maxShow) {
        SdkUtil::logd(where + " over num show");
        return fallBack();
    }
    // delTime is the least gap in seconds since the last request that went out. With 30, a request
    // after 29 s falls back and one after 30 s passes.
    if (unixSeconds() - rule->timeShow < rule->delTime) {
        SdkUtil::logd(where + " deltime not show");
        return fallBack();
    }
    // Counts the requests that passed the checks above and lets one through when the number for
    // the level is reached. For a range from 5 to 10 with deltal4Show 3, level 5 falls back twice
    // and goes through the third time. The end is exclusive, so level 10 needs another range or
    // the default of 1.
    if (rule->apply_interval == 1) {
        ++deltaloverCountCl;
        int32_t need = 1;
        for (const IntervalLevelShowfull& entry : currConfig->clListIntervalShow) {
            if (entry.startlevel <= level && level < entry.endLevel) {
                need = entry.deltal4Show;
                break;
            }
        }
        if (deltaloverCountCl < need) {
            SdkUtil::logd(where + " interval not show " + std::to_string(deltaloverCountCl) + ", " +
                          std::to_string(need));
            return fallBack();
        }
    }
    if (!isInitSuc) {
        isWaitShowCollapseBanner = true;
        return true;
    }
    isWaitShowCollapseBanner = false;
    bnIsCl = true;
    AdsBase* admob = admobBanner();
    if (!admob) return fallBack();
    // The flags and the request number are set before AdMob is asked, so a callback that runs
    // inside the call sees this request as the current one.
    clWanted_ = true;
    clOnScreen_ = false;
    clFailed_ = false;
    const uint64_t request = ++bnClWalk_;
    engine::Weak<AdsHelper> self(this);
    AdCallBack cb = [self, request, name, location, orien, width, maxH, dxCenter](AD_State state) {
        AdsHelper* helper = self.get();
        if (!helper) return;
        SdkUtil::logd("ads bncl " + name + " adshelper showCollapseBanner cb=" + toString(state) +
                      " bnIsCl=" + boolText(helper->bnIsCl));
        const bool onScreen = state == AD_State::AD_LOAD_OK || state == AD_State::AD_SHOW;
        // This test must stay ahead of the request number test. hideBannerCollapse raises
        // bnClWalk_, so in the other order an ad arriving after a hide would be dropped as
        // outdated and remain on screen.
        if (!helper->clWanted_ || helper->bannersOff()) {
            // Hidden, or ads removed, before it came: it does not stay.
            if (onScreen) {
                if (AdsBase* admob = helper->admobBanner()) admob->hideCollapseBanner();
            }
            return;
        }
        if (request != helper->bnClWalk_) return;  // a later collapsible request is in force
        if (state == AD_State::AD_SHOW) {
            helper->clOnScreen_ = true;
        } else if (state == AD_State::AD_LOAD_OK) {
            helper->clOnScreen_ = true;
            // bnIsCl decides which banner keeps the place. If it is still set the plain banner
            // goes; if a plain request has cleared it meanwhile, the collapsible that just loaded
            // goes.
            if (helper->bnIsCl) {
                SdkUtil::logd("ads bncl " + name + " hide bn when cl load ok and still show cl");
                helper->hideBanner(0, false);
            } else {
                SdkUtil::logd("ads bncl " + name + " hide because is showing bn");
                helper->hideBannerCollapse(false);
            }
        } else if (state == AD_State::AD_LOAD_FAIL && !helper->clFailed_) {
            // No collapsible comes: the plain banner takes the place and is in charge.
            helper->clFailed_ = true;
            helper->showBanner(name, location, orien, 0, width, maxH, dxCenter, 1, -1);
        }
    };
    const bool shown = admob->showCollapseBanner(name, static_cast<int>(bnCollapsePos), width, maxH, dxCenter,
                                                 std::move(cb));
    // The interval, time and count are charged when the ad is requested, not when it loads, so a
    // request that fails later still counts against the limits.
    deltaloverCountCl = 0;
    rule->timeShow = unixSeconds();
    rule->countshow += 1;
    if (shown) {
        clOnScreen_ = true;
        // A failure reported during the call has already started the plain banner from the
        // callback, and asking again here would begin a second walk.
        hideBanner(0, false);
    } else if (!clFailed_) {
        // While the collapsible loads a plain banner fills the place.
        SdkUtil::logd("ads bncl " + name + " showBannerCollapse show bn when wait load cl");
        showBanner(name, location, orien, 0, width, maxH, dxCenter, 1, -1);
        // Must follow the call, because showBanner clears bnIsCl. Left cleared, the collapsible
        // would hide itself as soon as it loaded.
        bnIsCl = true;
    }
    return true;
}

void AdsHelper::loadBannerCollapse(std::string placement, App_Open_ad_Orien /*orien*/, int /*width*/,
                                   float /*dxCenter*/, int dfFlagShow, int lvShow) {
    if (!currConfig) return;
    const std::string name = ads_detail::withPrefix(std::move(placement), "cl_");
    if (bannersOff()) {
        SdkUtil::logd("ads bncl " + name + " loadBannerCollapse is removee ads or disable");
        return;
    }
    const AdCfPlacement* rule = getCfAdsPlacement(name, dfFlagShow);
    SdkUtil::logd("ads bncl " + name + " loadBannerCollapse");
    // Before initialisation a preload is dropped, not remembered, unlike a show request.
    if (!rule || !isInitSuc || rule->flagShow <= 0) return;
    const int32_t level = normalLevel(lvShow);
    if (GameRes::GetLevel(Level_type::Normal) < rule->lvStart) {
        SdkUtil::logd("ads bncl " + name + " loadBannerCollapse lv not show");
        return;
    }
    // The count is valid only for the level it was collected at. At another level
    // showBannerCollapse would reset it, so the old count does not block the preload.
    if (level == rule->lv4countShow && rule->countshow > rule->maxShow) {
        SdkUtil::logd("ads bncl " + name + " loadBannerCollapse over num show");
        return;
    }
    // Goes on only if typeAd is 0 or typeBn is 2.
    if (rule->typeAd != 0 && typeBn != 2) return;
    if (AdsBase* admob = admobBanner()) admob->loadCollapseBanner(name, nullptr);
}

// ---- The rectangle banner ----

void AdsHelper::showBannerRect(std::string placement, AD_BANNER_POS location, float width, int maxH, float dxCenter,
                               float dyVertical, int dfFlagShow) {
    if (!currConfig) return;
    const std::string name = ads_detail::withPrefix(placement, "rect_");
    SdkUtil::logd("ads rect " + name + " helper showBannerRect location=" + std::to_string(static_cast<int>(location)) +
                  " pl=" + placement);
    if (bannersOff()) {
        SdkUtil::logd("ads rect " + name + " helper is removee ads or disable");
        return;
    }
    const AdCfPlacement* rule = getCfAdsPlacement(name, dfFlagShow);
    if (!rule || rule->flagShow == 0) {
        SdkUtil::logd("ads rect " + name + " helper not cf show");
        return;
    }
    memPlacementRect = name;
    bnRectPos = location;
    bnRectWidth = width;
    bnRectDxCenter = dxCenter;
    bnRectDyVertical = dyVertical;
    rectMaxH = maxH;
    isWaitShowRectBanner = false;
    // Set before the ad is requested, because the callback takes this flag as the sign that the
    // rectangle is still wanted.
    isShowRect_ = true;
    AdsBase* admob = admobBanner();
    if (!admob) return;
    engine::Weak<AdsHelper> self(this);
    // No request number is carried here. An answer is judged by whether a rectangle is wanted when
    // it arrives, so one from an earlier request is kept if a newer request is in force.
    admob->showRectBanner(name, static_cast<int>(bnRectPos), width, maxH, dxCenter, dyVertical, [self](AD_State state) {
        AdsHelper* helper = self.get();
        if (!helper || (state != AD_State::AD_LOAD_OK && state != AD_State::AD_SHOW)) return;
        // Hidden, or ads removed, before it came: it does not stay.
        if (helper->isShowRect_ && !helper->bannersOff()) return;
        if (AdsBase* admob = helper->admobBanner()) admob->hideRectBanner();
    });
}

// ---- Hiding ----

void AdsHelper::hideBanner(int /*type*/, bool isOnlyBn) {
    // The flags are cleared and bnWalk_ is raised before the adapters are called, so an answer
    // that arrives during or after the hide cannot continue the old walk.
    SdkUtil::logd("ads bn hideBanner 1");
    hideBgBanner();
    isShowBanner = false;
    isWaitShowBanner = false;
    isWaitShowCollapseBanner = false;  // a hidden banner place takes no collapsible either
    isBannerLoading = false;
    ++bnWalk_;
    // Each registered adapter is told to hide, since bnCurrShow names only the network asked last
    // and an earlier one may still have a banner up.
    for (const RegisteredAds& entry : listAds)
        if (AdsBase* ads = entry.ads.get()) ads->hideBanner();
    if (AdsBase* admob = admobBanner()) {
        admob->hideBnNt();
        // The native collapsible stays when isOnlyBn is set. The AdMob collapsible banner is not
        // touched in either case; hideBannerCollapse takes care of that one.
        if (!isOnlyBn) admob->hideNtCl();
    }
}

// Hides and then destroys the banner of each adapter, and leaves the native collapsible as it is.
// The remembered placement, position and size are kept, which lets the reload routine show the
// same banner again right after this call.
void AdsHelper::destroyBanner() {
    SdkUtil::logd("ads bn hideBanner 1");
    hideBgBanner();
    isShowBanner = false;
    isWaitShowBanner = false;
    isWaitShowCollapseBanner = false;
    isBannerLoading = false;
    ++bnWalk_;
    for (const RegisteredAds& entry : listAds) {
        if (AdsBase* ads = entry.ads.get()) {
            ads->hideBanner();
            ads->destroyBanner();
        }
    }
    if (AdsBase* admob = admobBanner()) admob->destroyBnNt();
}

void AdsHelper::hideBannerCollapse(bool isDestroy) {
    SdkUtil::logd("ads bncl hideBannerCollapse");
    // Clearing clWanted_ makes the pending callback take down an ad that still arrives. The
    // placement's counts and times are left as they are, so hiding gives no show back.
    clWanted_ = false;
    clOnScreen_ = false;
    isWaitShowCollapseBanner = false;
    ++bnClWalk_;
    AdsBase* admob = admobBanner();
    if (!admob) return;
    if (isDestroy) admob->destroyCollapseBanner();
    else admob->hideCollapseBanner();
}

void AdsHelper::hideBannerRect() {
    SdkUtil::logd("ads rect helper hideBannerRect");
    isShowRect_ = false;
    isWaitShowRectBanner = false;
    if (AdsBase* admob = admobBanner()) admob->hideRectBanner();
}

void AdsHelper::hideNtCl() {
    SdkUtil::logd("ads bn hideNtCl 1");
    if (AdsBase* admob = admobBanner()) admob->hideNtCl();
}

// ---- Adapter callbacks ----

void AdsHelper::hideOtherBanner(int typeAdsShow) {
    // Works on the adapters only and leaves the walk and isShowBanner unchanged. With type 0 the
    // AdMob adapter keeps its ordinary banner but loses its banner-native; with type 20 it is the
    // other way round.
    SdkUtil::logd("ads bn ads helper hide other=" + std::to_string(typeAdsShow));
    for (const RegisteredAds& entry : listAds) {
        AdsBase* ads = entry.ads.get();
        if (ads && ads->adsType != typeAdsShow) ads->hideBanner();
    }
    if (typeAdsShow != kBannerNativeKey) {
        if (AdsBase* admob = admobBanner()) admob->hideBnNt();
    }
}

void AdsHelper::onBannerLoadOk(int /*adsType*/) {
    SdkUtil::logd("ads bn onBannerLoadOk 0");
    // Both times are set, so neither age in the reload routine counts from before this load.
    // isLoadBannerok is not cleared by onBannerLoadFail, and while it is set the routine does not
    // rebuild the banner after a failure.
    tbnLoadOk = tbnLoadFail = now();
    statusLoadBanner = 1;
    isLoadBannerok = true;
}

void AdsHelper::onBannerLoadFail(int /*adsType*/) {
    SdkUtil::logd("ads bn helper onBannerLoadFail 0");
    // Only the first failure in a row sets the time. If each one did, frequent failures would keep
    // the age low and the reload routine would not reach its limit.
    if (statusLoadBanner == -1) return;
    tbnLoadFail = now();
    statusLoadBanner = -1;
}

void AdsHelper::onBnClCb(std::string placement, AD_State state) {
    engine::Event<std::string, AD_State>& event = CB4BnCl();
    if (!event.empty()) event.raise(std::move(placement), state);
}

void AdsHelper::prebannerwhenCloseNtCl() {
    if (!isPreBannerWhenCloseNtCl) return;
    SdkUtil::logd("ads bn adshelper prebannerwhenCloseNtCl idx=" + std::to_string(idxBNShowCircle));
    isPreBannerWhenCloseNtCl = false;
    const auto size = static_cast<int32_t>(listStepShowBNCircle.size());
    if (size == 0) return;  // nothing to step back over
    // Undoes one advance of the show cursor, with wrap-around. In a list of 3, cursor 2 becomes 1
    // and cursor 0 becomes 2; a cursor beyond the list also becomes 2. The flag cleared above
    // limits this to one step for each plain show.
    idxBNShowCircle = idxBNShowCircle > 0 && idxBNShowCircle <= size ? idxBNShowCircle - 1 : size - 1;
}

void AdsHelper::onGetBanner(int adType, engine::Rect r) {
    engine::Log::debug("mysdk: ads bn onGetBanner type=" + std::to_string(adType) + " x=" + floatText(r.x) +
                       " y=" + floatText(r.y) + " w=" + floatText(r.width) + " h=" + floatText(r.height));
    engine::Event<int, engine::Rect>& event = CBGetHighBanner();
    if (!event.empty()) event.raise(adType, r);
}

// Converts density-independent units to pixels: 50 at 320 dpi gives 100.
float AdsHelper::getBannerSize(int bannersize) {
    return engine::Screen::dpi() * static_cast<float>(bannersize) / 160.0f;
}

// ---- The reload routine ----

void AdsHelper::reloadBannerRoutine() {
    engine::Weak<AdsHelper> self(this);
    // The weak reference is a parameter, not a capture. A coroutine copies its parameters into its
    // frame, while captures live in the lambda object, which is gone by the time the routine
    // resumes.
    startRoutine([](engine::Weak<AdsHelper> self) -> engine::Routine {
        while (true) {
            co_await engine::waitSeconds(kReloadBannerSeconds);
            // Looked up again after each wait, so the routine ends within one period of the
            // manager's destruction and does not keep it alive.
            AdsHelper* helper = self.get();
            if (!helper) co_return;
            // Without a network nothing is judged, but the ages go on growing, so a stale failure
            // is acted on at the first tick after the connection returns.
            if (engine::Network::reachability() != engine::NetworkReachability::NotReachable) {
                const int64_t t = now();
                // A good load older than 60 s returns to the neutral status 0. In the other
                // branch, a failure 15 s old at one tick is left alone and acted on at the next,
                // when it is 35 s old.
                if (helper->statusLoadBanner == 1 && t - helper->tbnLoadOk > kLoadOkStaleMs) {
                    helper->statusLoadBanner = 0;
                    helper->tbnLoadOk = helper->tbnLoadFail = t;
                } else if (helper->statusLoadBanner == -1 && t - helper->tbnLoadFail > kLoadFailStaleMs &&
                           !helper->isLoadBannerok) {
                    // Back to neutral before the banner is requested again; otherwise
                    // onBannerLoadFail would ignore the new attempt's failure and its time would
                    // not be recorded.
                    helper->statusLoadBanner = 0;
                    helper->tbnLoadFail = t;
                    if (helper->isShowBanner) {
                        SdkUtil::logd("ads bn destroy banner and reshow");
                        // destroyBanner clears isShowBanner and ends the old walk, so it has to
                        // run before showBanner, which sets both up again. Flag 0 makes this a
                        // plain banner whatever the original request was.
                        helper->destroyBanner();
                        helper->showBanner(helper->memPlacementBn, helper->bnPos, helper->bnOrien, 0, helper->bnWidth,
                                           helper->bnMaxH, helper->bnDxCenter, 1, -1);
                    }
                }
            }
            if (isRemoveAds(0)) {
                SdkUtil::logd("ads bn reload banner ends: ads removed");
                co_return;
            }
        }
    }(self));
}

}  // namespace mygame::sdk
