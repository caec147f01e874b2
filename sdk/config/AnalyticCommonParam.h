#pragma once
// Analytics counters kept only in the settings store (keys beginning "analy_pr_", default 0). The ad
// orchestrator sets the two show counts after each interstitial and rewarded ad it shows.
#include <cstdint>

#include "platform/engine/Component.h"

namespace mygame::sdk {

class AnalyticCommonParam : public engine::Component {
public:
    // The first one created; null when there is none.
    static AnalyticCommonParam* Instance();

    void awake() override;

    int32_t countShowAdsFull() const;
    void setCountShowAdsFull(int32_t value);
    int32_t countShowAdsGift() const;
    void setCountShowAdsGift(int32_t value);
    int32_t spendMoneyBuySkin() const;
    void setSpendMoneyBuySkin(int32_t value);
    int32_t selectCurrentGun() const;
    void setSelectCurrentGun(int32_t value);
    int32_t spendMoneyBuyGun() const;
    void setSpendMoneyBuyGun(int32_t value);
    int32_t totalEarnMoney() const;
    void setTotalEarnMoney(int32_t value);
    // Reads the gun spending: nothing else spends in this system.
    int32_t totalSpendMoney() const { return spendMoneyBuyGun(); }

    // The counters live in the settings store alone: nothing to load or save.
    void LoadData() {}
    void saveData() {}
};

}  // namespace mygame::sdk
