#pragma once
// A network helper and a board for the in-scene ad tests: the helper records the coordinator's calls,
// pools its boards with rules the test sets, answers genAd from its pool when told to serve, drives its
// boards each frame and guards app-open ads after a click of one of its boards.
#include <memory>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasClickGuard.h"
#include "ads/surfaces/BaseAdCanvas.h"
#include "ads/surfaces/BaseAdCanvasObject.h"

namespace adcanvas_test {

using mygame::sdk::AdCanvasSize;

inline const char* shapeName(AdCanvasSize s) {
    switch (s) {
        case AdCanvasSize::Size6x5: return "6x5";
        case AdCanvasSize::Size_3f_6x5: return "3f6x5";
        case AdCanvasSize::Size32x5: return "32x5";
        case AdCanvasSize::Size4x3Video: return "video";
        case AdCanvasSize::Size300x600: return "300x600";
        case AdCanvasSize::Size960x540: return "960x540";
    }
    return "?";
}

class TestBoard : public mygame::sdk::BaseAdCanvasObject {
public:
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<TestBoard>(); }
    bool isLoaded() override { return isAdLoaded; }
    int initCount = 0;
    void initAds(mygame::sdk::BaseAdCanvas* adhelper, const std::string& placementName,
                 std::shared_ptr<const engine::Texture2D> ttdf) override {
        ++initCount;
        BaseAdCanvasObject::initAds(adhelper, placementName, std::move(ttdf));
    }
};

class TestNetwork : public mygame::sdk::BaseAdCanvas {
public:
    std::vector<std::string>* calls = nullptr;  // shared by the helpers of one test, in call order
    bool serves = false;                        // genAd hands out pooled boards
    PoolRules rules{"cvtest_default"};
    mygame::sdk::AdCanvasClickGuard guard{{"test", "Test_onclick", 0x10, "adcv test onclickTest Test_clicking="}};

    void note(const std::string& what) {
        if (calls) calls->push_back(std::to_string(static_cast<int>(TypeAdCanvas)) + ":" + what);
    }

    void onAwake() override {
        note("onAwake");
        setUpPool();
    }
    void onStart() override { note("onStart"); }
    void onChangeCamera(engine::Camera* cam) override {
        note(cam ? "onChangeCamera" : "onChangeCamera(none)");
        mainCamera = engine::Weak<engine::Camera>(cam);
    }
    void onShowCmpNative() override { note("onShowCmpNative"); }
    void onCMPOK(const std::string& s) override { note("onCMPOK=" + s); }
    void onUpdate() override {
        for (auto& [shape, list] : listAdsUse)
            for (auto& board : list.listAds)
                if (board) board->onUpdate();
    }
    mygame::sdk::BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                          bool /*isDisableObj*/, engine::Vector3 forward,
                                          mygame::sdk::AdCanvasTransform* target, int32_t stateLookat,
                                          bool isFloowY) override {
        note(std::string("genAd(") + shapeName(type) + ")");
        return serves ? getAdsWithType(type, placement, pos, forward, target, stateLookat, isFloowY) : nullptr;
    }
    void initClick(bool isClick) override { note(isClick ? "initClick(true)" : "initClick(false)"); }
    void freeAd(mygame::sdk::BaseAdCanvasObject* ad) override {
        note("freeAd");
        BaseAdCanvas::freeAd(ad);
    }
    void freeAll() override {
        note("freeAll");
        BaseAdCanvas::freeAll();
    }
    PoolRules poolRules() const override { return rules; }

    void update() override { onUpdate(); }
    void onApplicationPause(bool paused) override { guard.onApplicationPause(*this, paused); }
    void click() { guard.onClick(*this); }
};

}  // namespace adcanvas_test
