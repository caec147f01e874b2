/*
 * Exposes six integers that live in PlayerPrefsBase rather than in the component. Each getter
 * reads the store and each setter writes to it, so no copy here can go stale and any instance sees
 * the same values.
 */
#include "sdk/config/AnalyticCommonParam.h"

#include "platform/engine/FirstInstance.h"
#include "platform/engine/Object.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<AnalyticCommonParam>;

// A key with no stored value reads as 0, the same as a stored 0.
int32_t get(const char* key) { return PlayerPrefsBase::Instance().getInt(key, 0); }
void set(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

}  // namespace

AnalyticCommonParam* AnalyticCommonParam::Instance() { return First::get(); }

void AnalyticCommonParam::awake() {
    First::claim(*this);
}

// Setters replace rather than add: to count one more after 4, read 4 and set 5. The getter and
// setter of a pair must use the same key text, and changing it would leave the stored value
// behind.
int32_t AnalyticCommonParam::countShowAdsFull() const { return get("analy_pr_countShowAdsFull"); }
void AnalyticCommonParam::setCountShowAdsFull(int32_t v) { set("analy_pr_countShowAdsFull", v); }
int32_t AnalyticCommonParam::countShowAdsGift() const { return get("analy_pr_countShowAdsGift"); }
void AnalyticCommonParam::setCountShowAdsGift(int32_t v) { set("analy_pr_countShowAdsGift", v); }
int32_t AnalyticCommonParam::spendMoneyBuySkin() const { return get("analy_pr_spendMoneyBuySkin"); }
void AnalyticCommonParam::setSpendMoneyBuySkin(int32_t v) { set("analy_pr_spendMoneyBuySkin", v); }
int32_t AnalyticCommonParam::selectCurrentGun() const { return get("analy_pr_selectCurrentGun"); }
void AnalyticCommonParam::setSelectCurrentGun(int32_t v) { set("analy_pr_selectCurrentGun", v); }
int32_t AnalyticCommonParam::spendMoneyBuyGun() const { return get("analy_pr_spendMoneyBuyGun"); }
void AnalyticCommonParam::setSpendMoneyBuyGun(int32_t v) { set("analy_pr_spendMoneyBuyGun", v); }
int32_t AnalyticCommonParam::totalEarnMoney() const { return get("analy_pr_totalEarnMoney"); }
void AnalyticCommonParam::setTotalEarnMoney(int32_t v) { set("analy_pr_totalEarnMoney", v); }

}  // namespace mygame::sdk
