// The fronts with no service behind them, and the settings-backed analytics counters.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/config/AnalyticCommonParam.h"
#include "sdk/config/FBHelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using namespace mygame::sdk;

// The first front keeps the Instance, and the second takes its whole game object with it, not just
// the component.
TEST(FBHelperTest, ASecondSocialFrontDestroysItsObject) {
    testing_support::TestWorld world;
    auto& first = engine::GameObject::create("FBHelper").addComponent<FBHelper>();
    auto& secondObject = engine::GameObject::create("FBHelper2");
    secondObject.addComponent<FBHelper>();
    // A weak handle can still be asked whether its object is alive after the destruction, which
    // the plain reference could not be.
    engine::Weak<engine::GameObject> second(secondObject);
    world.step();
    EXPECT_EQ(FBHelper::Instance(), &first);
    EXPECT_FALSE(second.alive());
    EXPECT_TRUE(world.log().contains("mysdk FB helper awake 1"));
    EXPECT_TRUE(world.log().contains("mysdk FB helper awake 3"));
}

// Events with and without parameters are both accepted without an error, while isInit stays false.
TEST(AdjustHelperTest, TheAttributionFrontSendsNothing) {
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    auto& adjust = engine::GameObject::create("AdjustHelper").addComponent<AdjustHelper>();
    EXPECT_EQ(AdjustHelper::Instance(), &adjust);
    EXPECT_FALSE(adjust.isInit);
    AdjustHelper::LogEvent(AdjustEventName::ResGet, {{"gold", "5"}, {"des", "shop"}});
    AdjustHelper::LogEvent(AdjustEventName::Retention);
    // Runs a frame, so an event held back for a later send would have had its chance to reach the
    // vendor records.
    world.step();
    EXPECT_TRUE(vendors.attribution->records().empty());
    EXPECT_EQ(adjust.listEvent.size(), 3u);
    EXPECT_EQ(adjust.listEvent[2].getEventToken(), "");
}

TEST(AnalyticCommonParamTest, CountersLiveInTheSettingsStore) {
    testing_support::TestWorld world;
    auto& counters = engine::GameObject::create("AnalyticCommonParam").addComponent<AnalyticCommonParam>();
    EXPECT_EQ(counters.countShowAdsFull(), 0);
    counters.setCountShowAdsFull(3);
    counters.setSpendMoneyBuyGun(40);
    // Reads past the component straight into the store. The fallback of -1 tells a missing key
    // from a stored count.
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("analy_pr_countShowAdsFull", -1), 3);
    // Gun purchases are the only spending set here, so the total equals that single amount of 40.
    EXPECT_EQ(counters.totalSpendMoney(), 40);
    world.restart();
    // A new component after the restart has no memory of the old one, so a 3 can come only from
    // the store.
    auto& again = engine::GameObject::create("AnalyticCommonParam").addComponent<AnalyticCommonParam>();
    EXPECT_EQ(again.countShowAdsFull(), 3);
    EXPECT_EQ(again.totalSpendMoney(), again.spendMoneyBuyGun());
}

}  // namespace
