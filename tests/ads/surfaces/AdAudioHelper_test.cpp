// The audio-ad front: the rotation built from its setting (unregistered types skipped, one network per
// type), the show gates (interstitials seen, time since the last audio ad, the switch), the Audiomob cap,
// the consent relay and its log, hide taking down only each network's own visual, and networks destroyed
// under the front.
#include "ads/surfaces/AdAudioHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/orchestration/GameAdsHelperBridge.h"
#include "ads/surfaces/AudiomobAd.h"
#include "ads/surfaces/OdeeoAd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using mygame::sdk::AdAudioHelper;
using mygame::sdk::AdAudioType;
using mygame::sdk::AudiomobAd;
using mygame::sdk::BaseAdAudio;
using mygame::sdk::GameAdsHelperBridge;
using mygame::sdk::OdeeoAd;
using mygame::sdk::PlayerPrefsBase;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// A network that keeps its scene type and records what the front asks of it.
class RecordingAd : public BaseAdAudio {
public:
    std::vector<std::string> calls;
    void onAwake() override { calls.push_back("awake"); }
    void onStart() override { calls.push_back("start"); }
    void onShowCmpNative() override { calls.push_back("cmpShown"); }
    void onCMPOK(const std::string& consent) override { calls.push_back("cmp:" + consent); }
    void onUpdate() override {}
    BaseAdAudio* show(int32_t, int32_t, int32_t) override { calls.push_back("show2"); return nullptr; }
    BaseAdAudio* show(engine::Canvas*, engine::RectTransform*) override { calls.push_back("show1"); return nullptr; }
    BaseAdAudio* updatePos(engine::Canvas*, engine::RectTransform*) override { return this; }
    void hideAds() override { calls.push_back("hide"); }
    void close() override { calls.push_back("close"); }
};

class AdAudioHelperTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    GameObject& root = GameObject::create("AdAudioHelper");

    template <typename T>
    T& network(const char* name, AdAudioType sceneType) {
        T& ad = GameObject::create(name, &root).addComponent<T>();
        ad.typeAdAudio = sceneType;
        return ad;
    }

    // The front made as the scene makes it: its network list set before it wakes; then its first frame.
    AdAudioHelper& makeFront(const std::vector<BaseAdAudio*>& networks) {
        GameObject& object = GameObject::create("front");
        object.setActive(false);
        AdAudioHelper& front = object.addComponent<AdAudioHelper>();
        for (BaseAdAudio* ad : networks) front.listAdRes.emplace_back(ad);
        object.setActive(true);
        world.step();
        return front;
    }

    // The two networks of the program, both at the scene's default type (Odeeo).
    AdAudioHelper& makeProgramFront() {
        odeeo = &network<OdeeoAd>("odeeo", AdAudioType::Odeeo);
        audiomob = &network<AudiomobAd>("audiomob", AdAudioType::Audiomob);
        return makeFront({odeeo, audiomob});
    }

    size_t lines(const char* needle) { return world.log().containing(needle).size(); }

    OdeeoAd* odeeo = nullptr;
    AudiomobAd* audiomob = nullptr;
};

TEST_F(AdAudioHelperTest, FreshInstallRotatesOdeeoAudiomobOdeeoOnceEnoughInterstitialsWereSeen) {
    AdAudioHelper& front = makeProgramFront();
    EXPECT_EQ(AdAudioHelper::Instance(), &front);
    EXPECT_EQ(front.ListTypeAdUse, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(front.CfCountShowAudioMob, 3);

    // Canvas form: strictly more than 0 interstitials.
    AdAudioHelper::show(nullptr, nullptr);
    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper show cofuu=0, cf=0"));
    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper show cf time=True"));
    EXPECT_EQ(lines("show1"), 0u);

    prefs().setInt("count_full_4_point", 1);
    AdAudioHelper::show(nullptr, nullptr);
    AdAudioHelper::show(nullptr, nullptr);
    AdAudioHelper::show(nullptr, nullptr);
    EXPECT_EQ(lines("mysdk: adau Odeeo show1"), 2u);
    EXPECT_EQ(lines("mysdk: adau AudiomobAd show1"), 1u);
    EXPECT_EQ(front.idxShow, 0);

    // Offset form: strictly more than 3.
    prefs().setInt("count_full_4_point", 3);
    AdAudioHelper::show(1, 2, 3);
    EXPECT_EQ(lines("show2"), 0u);
    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper show cofuu=3, cf=3"));
    prefs().setInt("count_full_4_point", 4);
    AdAudioHelper::show(1, 2, 3);
    EXPECT_EQ(lines("mysdk: adau Odeeo show2"), 1u);

    // Switched off: refused whatever else holds.
    prefs().setInt("cf_adaudio_enable", 0);
    AdAudioHelper::show(1, 2, 3);
    EXPECT_EQ(lines("show2"), 1u);
}

TEST_F(AdAudioHelperTest, RotationSettingBuildsOnlyRegisteredTypes) {
    struct Case {
        const char* setting;
        int32_t enable;
        std::vector<int32_t> rotation;
    };
    const Case cases[] = {
        {"", 1, {0, 1}},           // empty: every network in scene order
        {",,,", 1, {0, 1}},        // only commas: the same
        {"1,1,0", 1, {1, 1, 0}},   // repeats kept
        {"0,x,1,7,-1", 1, {0, 1}}, // not a number, unregistered types: skipped
        {"7", 1, {}},              // only an unregistered type: empty, no fallback
        {" 1 ,+0", 1, {1, 0}},     // decimal integers with spaces and a sign
        {"0,1", 0, {}},            // switched off
    };
    AdAudioHelper& front = makeProgramFront();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        prefs().setInt("cf_adaudio_enable", c.enable);
        front.idxShow = 2;
        front.initListAdAu(c.setting);
        EXPECT_EQ(front.ListTypeAdUse, c.rotation);
        // Switched off, the build stops before the position is checked (getAd guards it).
        EXPECT_EQ(front.idxShow, c.rotation.size() > 2 || c.enable != 1 ? 2 : 0);
    }
}

TEST_F(AdAudioHelperTest, RotationSkipsATypeWithNoNetworkAndADuplicateTypeKeepsTheFirst) {
    RecordingAd& first = network<RecordingAd>("first", AdAudioType::Audiomob);
    RecordingAd& second = network<RecordingAd>("second", AdAudioType::Audiomob);
    AdAudioHelper& front = makeFront({&first, &second});

    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper type=1 registered twice: the first network is kept"));
    ASSERT_EQ(front.listAdUse.size(), 1u);
    EXPECT_EQ(front.listAdUse.at(1).get(), &first);
    // "0,1,0": Odeeo has no network, so only the Audiomob entry remains.
    EXPECT_EQ(front.ListTypeAdUse, (std::vector<int32_t>{1}));
    EXPECT_EQ(first.calls, (std::vector<std::string>{"awake", "start"}));
    EXPECT_TRUE(second.calls.empty());

    prefs().setInt("count_full_4_point", 1);
    AdAudioHelper::show(nullptr, nullptr);
    EXPECT_EQ(first.calls.back(), "show1");
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(AdAudioHelperTest, AShowComesOnlyDeltatimeSecondsAfterTheLastAudioAd) {
    AdAudioHelper& front = makeProgramFront();
    prefs().setInt("count_full_4_point", 1);
    // While no network reports a show, the time gate never refuses.
    for (int i = 0; i < 3; ++i) AdAudioHelper::show(nullptr, nullptr);
    EXPECT_EQ(lines("show1"), 3u);

    front.onShowAd(odeeo);
    world.clock().advanceMillis(60'000);
    AdAudioHelper::show(nullptr, nullptr);
    EXPECT_EQ(lines("show1"), 3u);
    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper show cf time=False"));
    world.clock().advanceMillis(29'999);
    EXPECT_FALSE(front.isOverTimeShow());
    world.clock().advanceMillis(1);
    EXPECT_TRUE(front.isOverTimeShow());
    AdAudioHelper::show(nullptr, nullptr);
    EXPECT_EQ(lines("show1"), 4u);

    // A close restarts the wait; a shorter setting shortens it.
    front.onCloseAd(odeeo);
    prefs().setInt("cf_adaudio_deltatime", 10);
    world.clock().advanceMillis(9'999);
    EXPECT_FALSE(front.isOverTimeShow());
    world.clock().advanceMillis(1);
    EXPECT_TRUE(front.isOverTimeShow());
}

TEST_F(AdAudioHelperTest, AudiomobCapReachedKeepsGivingOdeeoAndStillMovesPastIt) {
    AdAudioHelper& front = makeProgramFront();
    front.initListAdAu("0,1");
    EXPECT_TRUE(audiomob->isShow());
    AudiomobAd::CountShow() = 3;
    EXPECT_FALSE(audiomob->isShow());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(front.getAd(), odeeo);
        EXPECT_EQ(front.idxShow, 1);
    }
    // The remote count lifts the cap.
    front.CfCountShowAudioMob = 4;
    EXPECT_EQ(front.getAd(), audiomob);
    EXPECT_EQ(front.idxShow, 0);
    // Nothing may show: none, after one try per entry.
    front.initListAdAu("1");
    front.CfCountShowAudioMob = 0;
    EXPECT_EQ(front.getAd(), nullptr);
    front.initListAdAu("7");
    EXPECT_EQ(front.getAd(), nullptr);
}

TEST_F(AdAudioHelperTest, ConsentRelayStoresALongEnoughAnswerAndLogsOnlyItsLength) {
    RecordingAd& ad = network<RecordingAd>("ad", AdAudioType::Odeeo);
    makeFront({&ad});
    ad.calls.clear();

    GameAdsHelperBridge::CBRequestGDPR.raise(0, "form shown");
    GameAdsHelperBridge::CBRequestGDPR.raise(1, "ABCDE");
    GameAdsHelperBridge::CBRequestGDPR.raise(2, "CPXxRfAPXxRfAAf");
    EXPECT_EQ(ad.calls, (std::vector<std::string>{"cmpShown"}));
    EXPECT_FALSE(prefs().HasKey("mem_iab_tcv2"));

    GameAdsHelperBridge::CBRequestGDPR.raise(1, "CPXxRf");
    EXPECT_EQ(ad.calls.back(), "cmp:CPXxRf");
    EXPECT_EQ(prefs().getString("mem_iab_tcv2", ""), "CPXxRf");
    EXPECT_TRUE(world.log().contains("mysdk: adau AdAudioHelper onShowCmp state=1 len=6"));
    EXPECT_FALSE(world.log().contains("CPXxRf"));
    EXPECT_FALSE(world.log().contains("ABCDE"));
}

TEST_F(AdAudioHelperTest, HideTakesDownOnlyEachNetworksOwnVisual) {
    GameObject& input = GameObject::create("EventSystem");
    input.addComponent<engine::EventSystem>();
    GameObject& banner = GameObject::create("banner", &root);
    AdAudioHelper& front = makeProgramFront();
    (void)front;
    audiomob->eventSys = engine::Weak<engine::EventSystem>(input.getComponent<engine::EventSystem>());
    audiomob->mediumRectangleBanner = engine::Weak<engine::RectTransform>(&banner.addComponent<engine::RectTransform>());
    odeeo->stateShowAd = 2;
    audiomob->stateShowAd = 2;

    AdAudioHelper::hide();
    EXPECT_FALSE(odeeo->gameObject().activeSelf());
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_TRUE(audiomob->gameObject().activeSelf());
    EXPECT_TRUE(input.activeSelf());
    EXPECT_EQ(odeeo->stateShowAd, 0);
    EXPECT_EQ(audiomob->stateShowAd, 0);
    EXPECT_TRUE(root.activeSelf());
}

TEST_F(AdAudioHelperTest, DestroyedNetworksAreSkippedEverywhere) {
    RecordingAd& gone = network<RecordingAd>("gone", AdAudioType::Odeeo);
    RecordingAd& kept = network<RecordingAd>("kept", AdAudioType::Audiomob);
    AdAudioHelper& front = makeFront({&gone, &kept});
    kept.calls.clear();
    prefs().setInt("count_full_4_point", 1);

    // Pending destruction already counts as gone, and so does a network freed at the end of the frame.
    engine::destroy(gone.gameObject());
    for (int frame = 0; frame < 2; ++frame) {
        AdAudioHelper::show(nullptr, nullptr);
        AdAudioHelper::hide();
        AdAudioHelper::close();
        GameAdsHelperBridge::CBRequestGDPR.raise(0, "0");
        world.step();
    }
    EXPECT_EQ(kept.calls, (std::vector<std::string>{"show1", "hide", "close", "cmpShown", "show1", "hide",
                                                    "close", "cmpShown"}));
    front.initListAdAu("");
    EXPECT_EQ(front.ListTypeAdUse, (std::vector<int32_t>{1}));
}

TEST_F(AdAudioHelperTest, ASecondFrontRemovesItselfAndTheFirstOutlivesASceneChange) {
    AdAudioHelper& front = makeProgramFront();
    GameObject& other = GameObject::create("second front");
    other.addComponent<AdAudioHelper>();
    world.step();
    EXPECT_EQ(AdAudioHelper::Instance(), &front);
    EXPECT_EQ(GameObject::find("second front"), nullptr);

    world.engine().registerScene(1, "Next", [] { GameObject::create("next scene"); });
    world.engine().loadScene(1);
    world.step();
    ASSERT_NE(GameObject::find("next scene"), nullptr);
    EXPECT_EQ(AdAudioHelper::Instance(), &front);

    // Without a front the static operations do nothing.
    engine::destroy(front.gameObject());
    world.step();
    EXPECT_EQ(AdAudioHelper::Instance(), nullptr);
    AdAudioHelper::hide();
    AdAudioHelper::show(1, 2, 3);
    GameAdsHelperBridge::CBRequestGDPR.raise(1, "CPXxRfAPXxRfAAf");
    EXPECT_FALSE(world.log().contains("show cf time"));
    EXPECT_FALSE(prefs().HasKey("mem_iab_tcv2"));
}

}  // namespace
