/*
 * Keeps the player's ad-free state in stored preferences and answers whether ads are to be held
 * back. Grants set bits in one stored mask and resets clear them, while isRemoveAds reads the mask
 * and mirrors the timed grant into the helper's fields. The separate interval grant is measured in
 * online time, so it counts only after getTimeOnline has answered and filled the session's two
 * time fields. A no-ads window, the per-format switches and the logging of ad-view milestones work
 * independently of that mask.
 */
#include "ads/orchestration/AdsHelper.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/ApiManager.h"

namespace mygame::sdk {

namespace {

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

// These bits are combined in the value stored under kRmAdsKey: a plain removal plus a timed one is
// 1 + 8 = 9. The numbers live in players' saved data, so changing one changes the meaning of
// existing grants.
constexpr int32_t kBitRemoved = 1;
constexpr int32_t kBitRemovedGift = 2;
constexpr int32_t kBitSubscription = 4;
constexpr int32_t kBitTimed = 8;

constexpr int64_t kNoAdsWindowMinutes = 240;
constexpr double kRetryCheckIntervalSeconds = 60.0;
constexpr int32_t kMaxTryCheckInterval = 4;

int32_t storedInt(const char* key) { return PlayerPrefsBase::Instance().getInt(key, 0); }
void storeInt(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

// Stored values are 32 bits wide, so a larger result is clamped instead of wrapping to a negative:
// 2,520,000,000 becomes 2,147,483,647.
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
    // The sign is written apart so that it takes none of the three digits: -20 gives "SR_-020".
    // The caller has already limited the mark to 32 bits, so negating it cannot overflow.
    if (mark < 0) std::snprintf(digits, sizeof digits, "-%03lld", static_cast<long long>(-mark));
    else std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(mark));
    return std::string("SR_") + digits;
}

}  // namespace

// ---- Remove-ads entitlement ----

bool AdsHelper::isRemoveAds(int flagCheckGift) {
    const int32_t bits = storedInt(kRmAdsKey);
    if (AdsHelper* helper = Instance()) {
        // Without the timed bit the mirrored fields are cleared. With it they are loaded from
        // storage only while flagTimeRmAd is not positive, so later calls keep the values in
        // memory. A stored 24 hours becomes 86,400 seconds.
        if ((bits & kBitTimed) == 0) {
            helper->flagTimeRmAd = 0;
            helper->timeRmAd = 0;
        } else if (helper->flagTimeRmAd <= 0) {
            helper->flagTimeRmAd = storedInt(kRmTimeBuyKey);
            helper->timeRmAd = saturate32(int64_t{storedInt(kRmTimeKey)} * 3600);
        }
    }
    // With flagCheckGift 1 only bits 2 and 4 count: a mask of 1 or 8 answers false, 12 answers
    // true. For other flags a single set bit is enough, and the timed bit counts until
    // ResetAdsTime clears it, because no clock is read here.
    if (flagCheckGift == 1) return (bits & (kBitRemovedGift | kBitSubscription)) != 0;
    return bits != 0;
}

void AdsHelper::setRemoveAds(int flag, int timeRemoveHours, int timeBuy) {
    SdkUtil::logd("ads helper rmads setRemoveAds flag=" + std::to_string(flag) + "-time=" +
                  std::to_string(timeRemoveHours) + "-timeBuy=" + std::to_string(timeBuy));
    // This refusal and the two below come before the first write, so a refused grant leaves both
    // storage and the helper's fields as they were.
    if (flag <= 0) return;
    int32_t toSet = flag;
    if (timeRemoveHours > 0) {
        if (timeRemoveHours > kMaxRemoveAdsHours) {
            SdkUtil::logE("ads helper rmads setRemoveAds refused: " + std::to_string(timeRemoveHours) +
                          " hours is more than " + std::to_string(kMaxRemoveAdsHours));
            return;
        }
        // A timeBuy of 9999 or less is taken as no start time, and the device clock in whole
        // seconds replaces it. A larger value is kept as the start second.
        if (timeBuy <= 9999) {
            const std::optional<int64_t> now = deviceMillis("setRemoveAds");
            if (!now) {
                SdkUtil::logE("ads helper rmads setRemoveAds refused: no device time for the start");
                return;
            }
            timeBuy = saturate32(*now / 1000);
        }
        // The fields must be set here as well as stored: isRemoveAds does not reload them while
        // flagTimeRmAd is positive, so an extended grant would otherwise keep its old length in
        // memory.
        if (AdsHelper* helper = Instance()) {
            helper->flagTimeRmAd = timeBuy;
            helper->timeRmAd = saturate32(int64_t{timeRemoveHours} * 3600);
        }
        storeInt(kRmTimeKey, timeRemoveHours);
        storeInt(kRmTimeBuyKey, timeBuy);
        // A timed grant stores only the timed bit, whatever flag was passed: flag 2 with 24 hours
        // adds 8, not 2.
        toSet = kBitTimed;
    }
    // The new bit joins the earlier grants: a stored 1 and a new 8 give 9, so the untimed removal
    // outlives the timed one.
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
    // Widened before multiplying, since a start second such as 1,700,000,000 times 1000 does not
    // fit in 32 bits.
    return int64_t{storedInt(kRmTimeBuyKey)} * 1000;
}

void AdsHelper::ResetAdsTime() {
    SdkUtil::logd("ads helper rmads ResetAdsTime");
    flagTimeRmAd = 0;
    timeRmAd = 0;
    storeInt(kRmTimeBuyKey, 0);
    storeInt(kRmTimeKey, 0);
    // 7 is 1 + 2 + 4, so the untimed grants stay and the timed bit goes: 9 becomes 1, and 8
    // becomes 0.
    const int32_t bits = storedInt(kRmAdsKey) & 7;
    storeInt(kRmAdsKey, bits);
    engine::PlayerPrefs::save();
    // Open ads are switched back on only when no other grant remains.
    if (bits == 0) tellOpenAdsRemoved(0);
}

void AdsHelper::resetAdsSub() {
    SdkUtil::logd("ads helper rmads resetAdsSub");
    // Other grants survive the end of a subscription: 5 becomes 1 and open ads stay removed, while
    // 4 becomes 0 and they return.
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
    // Nothing is stored until the online time arrives. The start is the online minute, so moving
    // the device clock does not shift it. 24 hours are stored as 1440 minutes; a length of zero or
    // less makes isRemoveAdsInterval answer false.
    Myapi::ApiManager::getTimeOnline(0, [timeIntervalInHour, result = std::move(result)](bool ok, int64_t timeMs) {
        if (result) result(ok);
        if (!ok) return;
        const std::optional<int64_t> now = deviceMillis("removeAdsWithTimeInterval");
        if (!now) return;
        const int64_t online = timeMs / 60000;
        if (SDKManager* session = SDKManager::Instance()) {
            // The two fields are a pair taken at the same moment, online minute and device minute.
            // isRemoveAdsInterval adds the device time passed since then to the online minute, so
            // one must not be updated without the other.
            session->timeOnline = online;
            session->timeWhenGetOnline = *now / 60000;
        }
        storeInt(kIntervalKey, saturate32(int64_t{timeIntervalInHour} * 60));
        storeInt(kIntervalBeginKey, saturate32(online));
    });
}

void AdsHelper::checkRemoveAdsInterval() {
    if (storedInt(kIntervalKey) <= 0) return;
    // Counts requests to limit the retries. Starting from 0, failures of the first three requests
    // each schedule another after 60 seconds, and a failure of the fourth schedules none.
    ++countTryCheckRemoveInterval;
    // The answer or the delayed retry can come after the helper is gone, so both hold a weak
    // handle and do nothing once it is empty.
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
    // Without an online time from this session the interval cannot be judged, so the answer is
    // false even when a length is stored.
    if (length <= 0 || !session || session->timeOnline <= 0 || cfStatusRemoveAdsInterval != 1) return false;
    const std::optional<int64_t> nowMs = deviceMillis("isRemoveAdsInterval");
    if (!nowMs) return false;
    const int64_t now = *nowMs / 60000;
    // The device clock set back behind the fetch moment: the elapsed time is unknown until the next fetch.
    if (now < session->timeWhenGetOnline) return false;
    // Minutes left at the moment of the fetch. With a start of 1000, a length of 1440 and an
    // online minute of 2000, 440 are left: the grant holds while fewer than 440 device minutes
    // have passed since the fetch, and ends at 440.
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
    // The window includes its last minute: 240 minutes after the start still answers true, 241
    // answers false. With no stored start the count runs from minute 0 of Unix time, far outside
    // the window.
    if (*now / 60000 - storedInt(kNoAdsStartKey) > kNoAdsWindowMinutes) return false;
    SdkUtil::logd("ads helper isNoAdsTime true");
    return true;
}

bool AdsHelper::isDisableAds(int flag) {
    if (flag < 0 || flag > 2) {
        SdkUtil::logE("ads helper isDisableAds refused: the format " + std::to_string(flag) +
                      " is not 0 (banners), 1 (interstitials) or 2 (rewarded ads)");
        // An unknown format counts as disabled, and returning here also keeps the shift below
        // within its valid range.
        return true;
    }
    // Without a configuration (a manager that is not the instance) every format is on, as the
    // configuration's default switches are.
    const int32_t mask = currConfig ? currConfig->maskAdsStatus : 15;
    // Bit n switches format n on: a mask of 5 (1 + 4) leaves banners and rewarded ads on and
    // disables interstitials. The default 15 has all three bits set.
    return (mask & (1 << flag)) == 0;
}

void AdsHelper::checkLogVipAds() {
    // Also guards the division below against a step of zero.
    if (StepPoint4LogVipAds <= 0) return;
    const int64_t points = int64_t{storedInt(kFullPointKey)} * 2 + int64_t{storedInt(kGiftPointKey)} * 3;
    if (points <= LowPoint4LogVipAds) return;
    // Rounds the points down to a whole step. With 10 full and 8 gift ads the points are 20 + 24 =
    // 44; a step of 20 gives the mark 40 and the event "SR_040".
    const int64_t mark = (points / StepPoint4LogVipAds) * StepPoint4LogVipAds;
    if (mark > std::numeric_limits<int32_t>::max() || mark < std::numeric_limits<int32_t>::min()) {
        SdkUtil::logE("ads helper checkLogVipAds refused: the mark " + std::to_string(mark) + " cannot be stored");
        return;
    }
    // Each mark is logged once in a row: in that example 44 to 59 points repeat the mark 40 and
    // log nothing, and 60 logs the next one.
    if (mark == storedInt(kLastVipPointKey)) return;
    storeInt(kLastVipPointKey, static_cast<int32_t>(mark));
    FIRhelper::logEvent(vipAdsEventName(mark));
}

}  // namespace mygame::sdk
