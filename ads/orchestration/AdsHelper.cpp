#include "ads/orchestration/AdsHelper.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/ApiManager.h"

namespace mygame::sdk {

namespace {

using mygame::sdk::text::parseInt32;
using mygame::sdk::text::split;

using First = engine::FirstInstance<AdsHelper>;

// Raised inside the rules parse and caught at its end.
class RulesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Nearest integer, halves to the even neighbour.
double roundHalfEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// The general integer conversion: numbers rounded, numeric text parsed, true 1, false and null 0.
int32_t toInt32(const MyJson::JsonValue& value, std::string_view key, std::string_view member) {
    auto fail = [&] {
        return RulesError("\"" + std::string(key) + "\" of \"" + std::string(member) +
                          "\" is not a 32-bit integer: " + value.toJson());
    };
    switch (value.type()) {
        case MyJson::JsonType::Null: return 0;
        case MyJson::JsonType::Bool: return value.asBool() ? 1 : 0;
        case MyJson::JsonType::Number: {
            const double rounded = roundHalfEven(value.asNumber());
            if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
                rounded > std::numeric_limits<int32_t>::max())
                throw fail();
            return static_cast<int32_t>(rounded);
        }
        case MyJson::JsonType::String:
            if (auto parsed = parseInt32(value.asString())) return *parsed;
            throw fail();
        default: throw fail();
    }
}

struct RuleValues {
    std::optional<int32_t> flag, lv, num, delTime, over, applyInterval, typeAd;
};

RuleValues readValues(const MyJson::JsonValue& object, std::string_view member) {
    RuleValues v;
    auto read = [&](std::string_view key, std::optional<int32_t>& out) {
        if (auto found = object.find(key)) out = toInt32(*found, key, member);
    };
    read("flag", v.flag);
    read("lv", v.lv);
    read("num", v.num);
    read("del_time", v.delTime);
    read("over", v.over);
    read("apply_interval", v.applyInterval);
    read("type_ad", v.typeAd);
    return v;
}

void write(AdCfPlacement& rule, const RuleValues& v) {
    if (v.flag) rule.flagShow = *v.flag;
    if (v.lv) rule.lvStart = *v.lv;
    if (v.num) rule.maxShow = *v.num;
    if (v.delTime) rule.delTime = *v.delTime;
    if (v.over) rule.numOver = *v.over;
    if (v.applyInterval) rule.apply_interval = *v.applyInterval;
    if (v.typeAd) rule.typeAd = *v.typeAd;
}

std::vector<std::string> splitNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// ---- Remove-ads entitlement ----

constexpr const char* kRmAdsKey = "key_mem_rm_ads";
constexpr const char* kRmTimeKey = "key_mem_rm_time_ads";
constexpr const char* kRmTimeBuyKey = "key_mem_rm_timebuy_ads";
constexpr const char* kIntervalKey = "ads_remove_inval";
constexpr const char* kIntervalBeginKey = "ads_remove_inval_tbegin";
constexpr const char* kNoAdsStartKey = "time_start_noads_fi";
constexpr const char* kFullPointKey = "count_full_4_point";
constexpr const char* kGiftPointKey = "count_gift_4_point";
constexpr const char* kLastVipPointKey = "point_last_log_vipads";

constexpr int32_t kBitRemoved = 1;
constexpr int32_t kBitRemovedGift = 2;
constexpr int32_t kBitSubscription = 4;
constexpr int32_t kBitTimed = 8;

constexpr int64_t kNoAdsWindowMinutes = 240;
constexpr double kRetryCheckIntervalSeconds = 60.0;
constexpr int32_t kMaxTryCheckInterval = 4;

int32_t storedInt(const char* key) { return PlayerPrefsBase::Instance().getInt(key, 0); }
void storeInt(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

int32_t saturate32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The device clock in Unix milliseconds, read through the device plugin; a failed read is logged and
// answers nothing, so the caller refuses or waits for its next check.
std::optional<int64_t> deviceMillis(const char* what) {
    try {
        return GameHelper::CurrentTimeMilisReal();
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads helper rmads ") + what + ": device time unreadable ex=" + e.what());
        return std::nullopt;
    }
}

// Tells the Java side whether open ads are removed; a failed plugin call is logged and dropped.
void tellOpenAdsRemoved(int32_t isRemove) {
    try {
        GameHelper::setRemoveAds4OpenAds(isRemove);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads helper rmads setRemoveAds4OpenAds(") + std::to_string(isRemove) +
                           ") ex=" + e.what());
    }
}

// A milestone's event name: the mark with at least three digits ("SR_020", "SR_1234").
std::string vipAdsEventName(int64_t mark) {
    char digits[32];
    if (mark < 0) std::snprintf(digits, sizeof digits, "-%03lld", static_cast<long long>(-mark));
    else std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(mark));
    return std::string("SR_") + digits;
}

}  // namespace

AdsHelper* AdsHelper::Instance() { return First::get(); }

void AdsHelper::awake() {
    if (!First::claim(*this)) return;
    // The scene's adapter references in registry order.
    const std::pair<int32_t, const engine::Weak<AdsBase>*> fields[] = {
        {0, &adsAdmobMy},         {10, &adsAdmobMyLower}, {3, &adsIron},     {6, &adsApplovinMax},
        {60, &adsApplovinMaxMy},  {11, &adsApplovinMaxLow}, {8, &adsMyTarget}, {9, &adsMyYandex},
        {12, &adsToponMe},
    };
    listAds.clear();
    for (const auto& [key, field] : fields)
        if (field->alive()) listAds.push_back(RegisteredAds{key, *field});
    if (!isRemoveAds(0)) tellOpenAdsRemoved(0);
}

void AdsHelper::start() {
    if (!First::holds(*this)) return;  // a later manager stays inert
    countTryCheckRemoveInterval = 0;
    checkRemoveAdsInterval();
}

void AdsHelper::update() {
    if (flagTimeRmAd <= 0 || timeRmAd <= 0) return;
    time4CheckTimeRm += static_cast<float>(engine::Time::deltaTime());
    if (time4CheckTimeRm < 5.0f) return;
    time4CheckTimeRm = 0;
    const std::optional<int64_t> now = deviceMillis("timed removal check");
    if (!now) return;
    if (*now / 1000 - flagTimeRmAd >= timeRmAd) ResetAdsTime();
}

void AdsHelper::loadFull4ThisTurn(std::string placement, bool, int, int, bool, AdCallBack) {
    SdkUtil::logd("ads full " + placement + " helper loadFull4ThisTurn ad not init");
}

void AdsHelper::loadGift4ThisTurn(std::string placement, int, AdCallBack) {
    SdkUtil::logd("ads gift " + placement + " helper loadGift4ThisTurn ad not init");
}

void AdsHelper::parserConfigAdsPlacement(std::string_view data) {
    if (data.size() <= 3) return;
    try {
        MyJson::JsonDecoder decoder;
        const MyJson::JsonValue root = decoder.Decode(data);
        if (decoder.errorMessage) throw RulesError(*decoder.errorMessage);
        if (!root.isDictionary())
            throw RulesError(std::string("the rules text is a ") + MyJson::toString(root.type()) + ", not an object");
        for (const auto& [member, value] : root.members()) {
            const std::vector<std::string> names = splitNames(member);
            if (names.empty()) continue;
            if (!value.isDictionary())
                throw RulesError("the value of \"" + std::string(member) + "\" is a " +
                                 MyJson::toString(value.type()) + ", not an object");
            // Every value is converted before any rule is touched, so a bad member changes nothing.
            const RuleValues values = readValues(value, member);
            std::vector<AdCfPlacement*> rules;
            rules.reserve(names.size());
            for (const std::string& name : names) {
                auto it = listAdCf.find(name);
                if (it == listAdCf.end()) {
                    // A later name of the member starts as a copy of the first name's rule.
                    AdCfPlacement fresh = rules.empty() ? AdCfPlacement() : AdCfPlacement(rules.front());
                    it = listAdCf.emplace(name, fresh).first;
                }
                rules.push_back(&it->second);
            }
            for (AdCfPlacement* rule : rules) write(*rule, values);
        }
    } catch (const std::exception& e) {
        SdkUtil::logE(std::string("ads helper parserConfigAdsPlacement ex=") + e.what());
    }
}

AdCfPlacement* AdsHelper::getCfAdsPlacement(std::string_view pl, int dfValue) {
    if (auto it = listAdCf.find(pl); it != listAdCf.end()) return &it->second;
    if (dfValue < 0) return nullptr;
    AdCfPlacement rule;
    rule.flagShow = dfValue;
    return &listAdCf.emplace(std::string(pl), rule).first->second;
}

void AdsHelper::resetCfAdsPlacement() {
    for (auto& [name, rule] : listAdCf) rule.countshow = 0;
}

void AdsHelper::loadCfAdsPlacement() {
    std::string text = PlayerPrefsBase::Instance().getString("cf_ads_placement", "");
    if (text.empty()) {
        if (auto builtIn = engine::Resources::loadText("cfadsplacement")) text = std::move(*builtIn);
    }
    if (text.size() > 3) parserConfigAdsPlacement(text);
}

// ---- Used by the device facade ----

void AdsHelper::configWithRegion(bool iSFromFir) {
    SdkUtil::logd(std::string("ads helper configWithRegion fromFir=") + (iSFromFir ? "True" : "False") +
                  " ad not init");
}

int32_t AdsHelper::isShowOpenAds(bool /*isShowFirst*/) { return 0; }

bool AdsHelper::showFull(std::string placement, int, int, int, bool, bool, bool, AdCallBack, bool, bool) {
    SdkUtil::logd("ads full " + placement + " helper showFull ad not init");
    return false;
}

// ---- Used by the remote-configuration and attribution fronts ----

namespace {

// Process-wide, so it belongs to the running engine (one of its subsystems): a new engine starts with it off.
struct RegionSwitch {
    std::atomic<bool> off{false};
};

std::atomic<bool>& regionOff() { return engine::Engine::get().subsystem<RegionSwitch>().off; }

}  // namespace

void AdsHelper::checkCampain() {}

void AdsHelper::switchOffForRegion() {
    if (!regionOff().exchange(true)) SdkUtil::logd("ads helper switched off for the region: every ad request is refused");
}

bool AdsHelper::isSwitchedOffForRegion() {
    engine::Engine* running = engine::Engine::current();
    const RegionSwitch* region = running ? running->subsystems().find<RegionSwitch>() : nullptr;
    return region && region->off.load();
}

// ---- Remove-ads entitlement ----

bool AdsHelper::isRemoveAds(int flagCheckGift) {
    const int32_t bits = storedInt(kRmAdsKey);
    if (AdsHelper* helper = Instance()) {
        if ((bits & kBitTimed) == 0) {
            helper->flagTimeRmAd = 0;
            helper->timeRmAd = 0;
        } else if (helper->flagTimeRmAd <= 0) {
            helper->flagTimeRmAd = storedInt(kRmTimeBuyKey);
            helper->timeRmAd = saturate32(int64_t{storedInt(kRmTimeKey)} * 3600);
        }
    }
    if (flagCheckGift == 1) return (bits & (kBitRemovedGift | kBitSubscription)) != 0;
    return bits != 0;
}

void AdsHelper::setRemoveAds(int flag, int timeRemoveHours, int timeBuy) {
    SdkUtil::logd("ads helper rmads setRemoveAds flag=" + std::to_string(flag) + "-time=" +
                  std::to_string(timeRemoveHours) + "-timeBuy=" + std::to_string(timeBuy));
    if (flag <= 0) return;
    int32_t toSet = flag;
    if (timeRemoveHours > 0) {
        if (timeRemoveHours > kMaxRemoveAdsHours) {
            SdkUtil::logE("ads helper rmads setRemoveAds refused: " + std::to_string(timeRemoveHours) +
                          " hours is more than " + std::to_string(kMaxRemoveAdsHours));
            return;
        }
        if (timeBuy <= 9999) {
            const std::optional<int64_t> now = deviceMillis("setRemoveAds");
            if (!now) {
                SdkUtil::logE("ads helper rmads setRemoveAds refused: no device time for the start");
                return;
            }
            timeBuy = saturate32(*now / 1000);
        }
        if (AdsHelper* helper = Instance()) {
            helper->flagTimeRmAd = timeBuy;
            helper->timeRmAd = saturate32(int64_t{timeRemoveHours} * 3600);
        }
        storeInt(kRmTimeKey, timeRemoveHours);
        storeInt(kRmTimeBuyKey, timeBuy);
        toSet = kBitTimed;
    }
    storeInt(kRmAdsKey, storedInt(kRmAdsKey) | toSet);
    engine::PlayerPrefs::save();
    tellOpenAdsRemoved(1);
    if (AdsHelper* helper = Instance()) {
        helper->hideBanner(0, false);
        helper->hideBannerCollapse(false);
        helper->hideBannerRect();
    }
}

int64_t AdsHelper::timePurchaseRemoveAdWithTime() {
    if (storedInt(kRmAdsKey) == 0) return 0;
    return int64_t{storedInt(kRmTimeBuyKey)} * 1000;
}

void AdsHelper::ResetAdsTime() {
    SdkUtil::logd("ads helper rmads ResetAdsTime");
    flagTimeRmAd = 0;
    timeRmAd = 0;
    storeInt(kRmTimeBuyKey, 0);
    storeInt(kRmTimeKey, 0);
    const int32_t bits = storedInt(kRmAdsKey) & 7;
    storeInt(kRmAdsKey, bits);
    engine::PlayerPrefs::save();
    if (bits == 0) tellOpenAdsRemoved(0);
}

void AdsHelper::resetAdsSub() {
    SdkUtil::logd("ads helper rmads resetAdsSub");
    const int32_t bits = storedInt(kRmAdsKey) & ~kBitSubscription;
    storeInt(kRmAdsKey, bits);
    engine::PlayerPrefs::save();
    if (bits == 0) tellOpenAdsRemoved(0);
}

void AdsHelper::removeAdsWithTimeInterval(int timeIntervalInHour, std::function<void(bool)> result) {
    if (timeIntervalInHour > kMaxRemoveAdsHours) {
        SdkUtil::logE("ads helper rmads removeAdsWithTimeInterval refused: " + std::to_string(timeIntervalInHour) +
                      " hours is more than " + std::to_string(kMaxRemoveAdsHours));
        if (result) result(false);
        return;
    }
    Myapi::ApiManager::getTimeOnline(0, [timeIntervalInHour, result = std::move(result)](bool ok, int64_t timeMs) {
        if (result) result(ok);
        if (!ok) return;
        const std::optional<int64_t> now = deviceMillis("removeAdsWithTimeInterval");
        if (!now) return;
        const int64_t online = timeMs / 60000;
        if (SDKManager* session = SDKManager::Instance()) {
            session->timeOnline = online;
            session->timeWhenGetOnline = *now / 60000;
        }
        storeInt(kIntervalKey, saturate32(int64_t{timeIntervalInHour} * 60));
        storeInt(kIntervalBeginKey, saturate32(online));
    });
}

void AdsHelper::checkRemoveAdsInterval() {
    if (storedInt(kIntervalKey) <= 0) return;
    ++countTryCheckRemoveInterval;
    engine::Weak<AdsHelper> self(this);
    Myapi::ApiManager::getTimeOnline(0, [self](bool ok, int64_t timeMs) {
        AdsHelper* helper = self.get();
        if (!helper) return;
        if (ok) {
            const std::optional<int64_t> now = deviceMillis("checkRemoveAdsInterval");
            if (!now) return;
            if (SDKManager* session = SDKManager::Instance()) {
                session->timeOnline = timeMs / 60000;
                session->timeWhenGetOnline = *now / 60000;
            }
        } else if (helper->countTryCheckRemoveInterval < kMaxTryCheckInterval) {
            helper->invoke("checkRemoveAdsInterval", kRetryCheckIntervalSeconds,
                           [self] {
                               if (AdsHelper* h = self.get()) h->checkRemoveAdsInterval();
                           });
        }
    });
}

bool AdsHelper::isRemoveAdsInterval() {
    const int32_t length = storedInt(kIntervalKey);
    SDKManager* session = SDKManager::Instance();
    if (length <= 0 || !session || session->timeOnline <= 0 || cfStatusRemoveAdsInterval != 1) return false;
    const std::optional<int64_t> nowMs = deviceMillis("isRemoveAdsInterval");
    if (!nowMs) return false;
    const int64_t now = *nowMs / 60000;
    // The device clock set back behind the fetch moment: the elapsed time is unknown until the next fetch.
    if (now < session->timeWhenGetOnline) return false;
    const int64_t left = int64_t{storedInt(kIntervalBeginKey)} + length - session->timeOnline;
    return left > 0 && now - session->timeWhenGetOnline < left;
}

void AdsHelper::setStartTimeNoAds() {
    const std::optional<int64_t> now = deviceMillis("setStartTimeNoAds");
    if (!now) return;
    storeInt(kNoAdsStartKey, saturate32(*now / 60000));
}

bool AdsHelper::isNoAdsTime() {
    const std::optional<int64_t> now = deviceMillis("isNoAdsTime");
    if (!now) return false;
    if (*now / 60000 - storedInt(kNoAdsStartKey) > kNoAdsWindowMinutes) return false;
    SdkUtil::logd("ads helper isNoAdsTime true");
    return true;
}

bool AdsHelper::isDisableAds(int flag) {
    if (flag < 0 || flag > 2) {
        SdkUtil::logE("ads helper isDisableAds refused: the format " + std::to_string(flag) +
                      " is not 0 (banners), 1 (interstitials) or 2 (rewarded ads)");
        return true;
    }
    return (maskAdsStatus & (1 << flag)) == 0;
}

void AdsHelper::checkLogVipAds() {
    if (StepPoint4LogVipAds <= 0) return;
    const int64_t points = int64_t{storedInt(kFullPointKey)} * 2 + int64_t{storedInt(kGiftPointKey)} * 3;
    if (points <= LowPoint4LogVipAds) return;
    const int64_t mark = (points / StepPoint4LogVipAds) * StepPoint4LogVipAds;
    if (mark > std::numeric_limits<int32_t>::max() || mark < std::numeric_limits<int32_t>::min()) {
        SdkUtil::logE("ads helper checkLogVipAds refused: the mark " + std::to_string(mark) + " cannot be stored");
        return;
    }
    if (mark == storedInt(kLastVipPointKey)) return;
    storeInt(kLastVipPointKey, static_cast<int32_t>(mark));
    FIRhelper::logEvent(vipAdsEventName(mark));
}

void AdsHelper::hideBanner(int type, bool isOnlyBn) {
    SdkUtil::logd("ads helper hideBanner type=" + std::to_string(type) + " isOnlyBn=" + (isOnlyBn ? "True" : "False") +
                  ": no banner orchestration");
}

void AdsHelper::hideBannerCollapse(bool isDestroy) {
    SdkUtil::logd(std::string("ads helper hideBannerCollapse isDestroy=") + (isDestroy ? "True" : "False") +
                  ": no banner orchestration");
}

void AdsHelper::hideBannerRect() { SdkUtil::logd("ads helper hideBannerRect: no banner orchestration"); }

// ---- Adapter registry ----

AdsBase* AdsHelper::registeredAds(int key) const {
    for (const RegisteredAds& entry : listAds)
        if (entry.key == key) return entry.ads.get();
    return nullptr;
}

AdsBase* AdsHelper::getAdsFromId(int type) const {
    auto enabled = [this](int key) -> AdsBase* {
        AdsBase* ads = registeredAds(key);
        return ads && ads->isEnable ? ads : nullptr;
    };
    if (AdsBase* ads = enabled(type)) return ads;
    if (type >= 20 && type <= 23) return enabled(0);
    if (type == 60 || type == 61) return enabled(60);
    return nullptr;
}

// ---- Native ads ----

namespace {

std::string nativeName(std::string placement) {
    if (placement.rfind("nt_", 0) != 0) placement.insert(0, "nt_");
    return placement;
}

}  // namespace

void AdsHelper::initListNative() {
    listStepShowNative.clear();
    if (AdsBase* admob = registeredAds(0)) listStepShowNative.emplace_back(admob);
}

AdsBase* AdsHelper::nativeAds() {
    if (listStepShowNative.empty()) initListNative();
    if (listStepShowNative.empty()) return nullptr;
    AdsBase* admob = listStepShowNative.front().get();
    return admob && admob->isEnable ? admob : nullptr;
}

void AdsHelper::showNative(std::string placement, AdsNativeObject* obAds, bool isRefresh, bool stillShowWhenRmAd,
                           AdCallBack cb, int dfShow) {
    const std::string name = nativeName(std::move(placement));
    if (stillShowWhenRmAd || !isRemoveAds(0)) {
        const AdCfPlacement* rule = getCfAdsPlacement(name, dfShow);
        if (!rule || rule->flagShow != 0) {
            SdkUtil::logd("ads native " + name + " helper showNative");
            if (AdsBase* admob = nativeAds()) {
                admob->showNative(name, obAds, isRefresh, std::move(cb));
            } else {
                // No network serves native ads: the slot's owner still gets its answer.
                report(cb, AD_State::AD_LOAD_FAIL);
            }
            return;
        }
        SdkUtil::logd("ads native " + name + " helper showNative cf not show");
    }
    if (obAds) obAds->gameObject().setActive(false);
}

void AdsHelper::loadNative(std::string placement, bool stillShowWhenRmAd) {
    const std::string name = nativeName(std::move(placement));
    if (!stillShowWhenRmAd && isRemoveAds(0)) return;
    SdkUtil::logd("ads native " + name + " helper loadNative ");
    if (AdsBase* admob = nativeAds()) admob->loadNative(name, nullptr, nullptr);
}

void AdsHelper::loadNative4NextShow(std::string placement, bool stillShowWhenRmAd) {
    loadNative(std::move(placement) + "_more", stillShowWhenRmAd);
}

void AdsHelper::freeNative(AdsNativeObject* ad) {
    SdkUtil::logd("ads native helper freeNative");
    if (!ad) return;
    if (AdsBase* admob = nativeAds()) admob->freeNative(ad);
}

}  // namespace mygame::sdk
