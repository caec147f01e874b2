/*
 * Turns stored subscription records into rewards. CheckHasSubscription fills listSubs with the
 * records still active; checkHandSub then walks that map twice, for the purchase reward and for
 * the daily one, and each reward is stored before it is passed to InappHelper. hasSub, isExpired
 * and checkHasSubContainRemoveAds answer from the same map, so they show the last rebuild plus the
 * rewards given since. Rewards need the network time, while expiry can fall back on the device
 * clock.
 */
#include "sdk/services/HandleSub.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"
#include "sdk/services/InappHelper.h"

namespace mygame::sdk {

namespace {

// The same mask is tested in a package's rcv.removeads and in the stored "key_mem_rm_ads" flags,
// so both must use this bit for subscriptions.
constexpr int32_t kBitSubscription = 4;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

std::optional<int64_t> parseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "2026-01-01 00:00:00" of a Unix time in UTC.
std::string utcText(int64_t seconds) {
    const DateTime t = SdkUtil::timeStamp2DateTime(seconds);
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(t.year), static_cast<int>(t.month),
                  static_cast<int>(t.day), static_cast<int>(t.hour), static_cast<int>(t.minute),
                  static_cast<int>(t.second));
    return out;
}

// The network time now when it is known, else the device clock: for expiry, which is no day count.
int64_t expiryNow() {
    if (InappHelper* front = InappHelper::Instance())
        if (auto now = front->networkNowSeconds()) return *now;
    return InappHelper::deviceSeconds();
}

}  // namespace

// ---- one subscription ----

SubResultOb::SubResultOb(std::string sid, std::shared_ptr<PkgObject> obj, int64_t nowSeconds)
    : skuId(std::move(sid)), dayDailyRcv(nowSeconds), purchaseDate(nowSeconds), purchaseExpire(nowSeconds),
      objInapp(std::move(obj)) {}

// The order of the three parts is the one loadData reads back, so the two must change together.
std::string SubResultOb::dateText() const {
    return std::to_string(purchaseDate) + "," + std::to_string(purchaseExpire) + "," + std::to_string(dayDailyRcv);
}

void SubResultOb::loadData(int64_t nowSeconds) {
    statusSub = prefs().getInt(skuId + "_status", 0);
    countRcv = prefs().getInt(skuId + "_countRcv", 0);
    const std::string date = prefs().getString(skuId + "_date", "");
    engine::Log::debug("mysdk: inapp HandleSub loadData " + skuId + " s=" + std::to_string(statusSub) +
                       ", c=" + std::to_string(countRcv) + ", d=" + date);
    std::optional<int64_t> times[3];
    bool threeParts = false;
    // The shortest text with three numbers, "0,0,0", has 5 characters, so anything of 4 or fewer
    // cannot be a full record and is not split.
    if (date.size() > 4) {
        const auto parts = text::split(date, ',');
        threeParts = parts.size() == 3;
        if (threeParts)
            for (size_t i = 0; i < 3; ++i) times[i] = parseInt64(parts[i]);
    }
    // All three numbers are parsed before any is assigned, so a partly bad text such as
    // "100,x,100" cannot leave a mix of stored and default times.
    if (threeParts && times[0] && times[1] && times[2]) {
        purchaseDate = *times[0];
        purchaseExpire = *times[1];
        dayDailyRcv = *times[2];
        const std::string head = "mysdk: inapp HandleSub loadData " + skuId;
        engine::Log::debug(head + " purchaseDate=" + std::to_string(purchaseDate) + "-" + utcText(purchaseDate));
        engine::Log::debug(head + " purchaseExpire=" + std::to_string(purchaseExpire) + "-" + utcText(purchaseExpire));
        engine::Log::debug(head + " dayDailyRcv=" + std::to_string(dayDailyRcv) + "-" + utcText(dayDailyRcv));
        checkExpire(nowSeconds);
        return;
    }
    // Too short, not three parts or not three numbers: a record of nothing bought.
    statusSub = 0;
    countRcv = 0;
    purchaseDate = purchaseExpire = dayDailyRcv = nowSeconds;
    const std::string n = std::to_string(nowSeconds);
    engine::Log::debug(std::string("mysdk: inapp HandleSub loadData ") + (date.size() > 4 ? "1 " : "2 ") + skuId +
                       " purchaseDate=" + n + " purchaseExpire=" + n + " dayDailyRcv=" + n);
}

// The expiry second itself counts as expired: with purchaseExpire 1000 and a time of 1000, the
// difference is 0 and the status is cleared. The status test avoids writing the store again for a
// record that is already inactive.
void SubResultOb::checkExpire(int64_t nowSeconds) {
    if (nowSeconds - purchaseExpire >= 0 && statusSub != 0) {
        statusSub = 0;
        saveData();
    }
}

void SubResultOb::saveData() const {
    prefs().setString(skuId + "_date", dateText());
    prefs().setInt(skuId + "_countRcv", countRcv);
    prefs().setInt(skuId + "_status", statusSub);
    engine::PlayerPrefs::save();
    engine::Log::debug("mysdk: inapp HandleSub saveData " + skuId + " s=" + std::to_string(statusSub) +
                       ", c=" + std::to_string(countRcv) + ", d=" + dateText());
}

// ---- the book ----

HandleSub* HandleSub::Instance() { return engine::FirstInstance<HandleSub>::get(); }

void HandleSub::awake() { isInstance_ = engine::FirstInstance<HandleSub>::claim(*this); }

void HandleSub::onDestroy() { listSubs.clear(); }

void HandleSub::checkStartSub() { CheckHasSubscription(); }

void HandleSub::CheckHasSubscription() {
    engine::Log::debug("mysdk: inapp HandleSub CheckHasSubscription");
    listSubs.clear();
    InappHelper* front = InappHelper::Instance();
    if (!front) {
        engine::Log::debug("mysdk: inapp HandleSub CheckHasSubscription: no purchase front, no catalogue");
        return;
    }
    const int64_t now = expiryNow();
    for (const auto& pkg : front->allPackages()) {
        if (pkg->typeInapp != 2) continue;
        SubResultOb record(pkg->id, pkg, now);
        // Loading can itself store a change, because a record past its expiry is set to status 0
        // there. The test below then leaves it out of the book.
        record.loadData(now);
        if (record.statusSub > 0) {
            engine::Log::debug("mysdk: inapp HandleSub CheckHasSubscription add sub=" + pkg->id);
            listSubs.insert_or_assign(pkg->id, std::move(record));
        }
    }
    checked_ = true;
}

void HandleSub::checkHandSub() {
    InappHelper* front = InappHelper::Instance();
    const std::optional<int64_t> now = front ? front->networkNowSeconds() : std::nullopt;
    if (!now) {
        engine::Log::debug("mysdk: inapp HandleSub checkHandSub waits for the network time");
        return;
    }
    // The first reward sets dayDailyRcv to this time, so the daily pass right after it finds no
    // later day number and does not add a second reward for the purchase day.
    handleFirstSub(*now);
    handleDailySub(*now);
}

void HandleSub::handleFirstSub(int64_t now) {
    for (auto& [id, record] : listSubs) {
        engine::Log::debug("mysdk: inapp HandleSub handleFirstSub:" + id + " status=" + std::to_string(record.statusSub) +
                           ", rcv=" + std::to_string(record.countRcv));
        if (record.statusSub != 1) continue;
        if (record.countRcv == 0) {
            if (InappHelper::SubCallback.empty()) {
                engine::Log::debug("mysdk: inapp HandleSub handleFirstSub: " + id + " no listener, the reward stays due");
                continue;
            }
            engine::Log::debug("mysdk: inapp HandleSub handleFirstSub: RCV " + id);
            // The new state is stored before the reward is passed on, so a process that ends
            // during the callback does not give it again at the next start. The loop is still
            // inside listSubs during that call, so a listener must not rebuild the map.
            record.statusSub = 2;
            record.countRcv = 1;
            record.dayDailyRcv = now;
            record.saveData();
            if (InappHelper* front = InappHelper::Instance()) front->handleSub(id, 1);
            continue;
        }
        // Status 1 with a reward already counted: only the status moves on, so the purchase reward
        // is not repeated.
        record.statusSub = 2;
        record.saveData();
    }
}

void HandleSub::handleDailySub(int64_t now) {
    for (auto& [id, record] : listSubs) {
        engine::Log::debug("mysdk: inapp HandleSub handleDailySub:" + id + " status=" + std::to_string(record.statusSub) +
                           ", rcv=" + std::to_string(record.countRcv));
        // A record without its package gets a period of 0, and countRcv >= 0 then rules out a
        // daily reward.
        const int32_t period = record.objInapp ? record.objInapp->periodSub : 0;
        if (record.statusSub <= 0 || record.countRcv < 0 || !isRcvSubOfDay(record.dayDailyRcv) || record.countRcv >= period)
            continue;
        if (InappHelper::SubCallback.empty()) {
            engine::Log::debug("mysdk: inapp HandleSub handleDailySub: " + id + " no listener, the reward stays due");
            continue;
        }
        ++record.countRcv;
        record.dayDailyRcv = now;
        engine::Log::debug("mysdk: inapp HandleSub handleDailySub: RCV " + id + " dayDailyRcv=" + std::to_string(now));
        // The purchase reward counts towards the period. With a period of 3, it makes countRcv 1,
        // the next two daily rewards make it 2 and 3, and the last one ends the subscription.
        if (record.countRcv >= period) record.statusSub = 0;  // used up
        record.saveData();
        // The day passed on is counted from the purchase, not from the rewards given. Bought on
        // day number 100 and rewarded on 102, d is 2 and the listener gets day 3, even if day 101
        // was missed and countRcv is only 2.
        const int32_t d = InappHelper::dayNumber(record.dayDailyRcv) - InappHelper::dayNumber(record.purchaseDate);
        if (InappHelper* front = InappHelper::Instance()) front->handleSub(id, d + 1);
    }
}

// Being in the map is not enough: a subscription used up since the last rebuild stays there with
// status 0.
bool HandleSub::hasSub(const std::string& skuid) const {
    const auto found = listSubs.find(skuid);
    return found != listSubs.end() && found->second.statusSub > 0;
}

// An unknown or used-up subscription counts as expired whatever its dates say; the clock is
// consulted only for an active one.
bool HandleSub::isExpired(const std::string& skuid) const {
    const auto found = listSubs.find(skuid);
    if (found == listSubs.end() || found->second.statusSub == 0) return true;
    return expiryNow() >= found->second.purchaseExpire;
}

void HandleSub::checkHasSubContainRemoveAds() {
    if (!checked_) {
        engine::Log::debug("mysdk: inapp HandleSub checkHasSubContainRemoveAds waits for CheckHasSubscription");
        return;
    }
    // One active subscription that removes ads is enough to keep the flag, so the loop leaves the
    // whole method at the first match.
    for (const auto& [id, record] : listSubs)
        if (record.statusSub > 0 && record.objInapp && (record.objInapp->rcv.removeads & kBitSubscription) != 0) return;
    // Only a set bit is cleared, so a start without one tells the Java side nothing.
    if ((prefs().getInt("key_mem_rm_ads", 0) & kBitSubscription) != 0) AdsHelper::resetAdsSub();
}

// Day numbers are compared, not elapsed seconds: a last reward on day 100 makes one due on 101. A
// time on the same or an earlier day gives false.
bool HandleSub::isRcvSubOfDay(int64_t tmpRcv) const {
    InappHelper* front = InappHelper::Instance();
    const std::optional<int64_t> now = front ? front->networkNowSeconds() : std::nullopt;
    return now && InappHelper::dayNumber(*now) > InappHelper::dayNumber(tmpRcv);
}

}  // namespace mygame::sdk
