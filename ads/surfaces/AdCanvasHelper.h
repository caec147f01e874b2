#pragma once
// The coordinator of the in-scene ads: it owns the network helpers (BaseAdCanvas) in a registry by
// network key, decides which network serves the next board request (the rotation list
// "cf_list_adcanvas", with video boards on strong devices from "cf_adcanvas_video"), hands the consent
// answers of GameAdsHelperBridge::CBRequestGDPR to the helpers, keeps the click settings and the house
// default pictures ("adcanvas_v1_6x5"), and passes camera changes on. Stored settings: "cf_adcanvas_enable"
// (in-scene ads are on only at exactly 1), "cf_adcanvas_alshow", "cf_adcanvas_click", "adcanvas_6x5_idx",
// "mem_iab_tcv2" (the last consent string).
//
// Placed once in the scene; the first one is Instance() and survives scene loads, a later one destroys
// its own object. The scene fills listAdRes before the component wakes. The registry holds its helpers
// weakly: a helper destroyed by the scene is skipped by every call. No in-scene ad library is connected,
// so nothing in the product calls the static entry points; they are there for the game's scenes or an ad
// integration. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/surfaces/AdCanvasSize.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "ads/surfaces/BaseAdCanvas.h"
#include "ads/surfaces/BaseAdCanvasObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

// One house default entry: its pictures and the store link it leads to.
struct TTAdCanvas {
    std::vector<std::string> urlImgs;
    std::string urlStore;
    // textures[0] caches the picture of urlImgs[0] once it is loaded.
    std::vector<std::shared_ptr<const engine::Texture2D>> textures;
};

// The house default entries of one board shape and the one that comes next.
struct TTWithTypeAdcanvas {
    int32_t idx = 0;
    std::vector<std::shared_ptr<TTAdCanvas>> list;
};

class AdCanvasHelper : public engine::Component {
public:
    using TTDefaultCallback = std::function<void(std::shared_ptr<TTAdCanvas>, std::shared_ptr<const engine::Texture2D>)>;

    // The first coordinator; null when there is none.
    static AdCanvasHelper* Instance();
    // Always show (boards of Adverty, Bidstack and Gadsme count as loaded at once): 1 until a
    // coordinator wakes, then the stored "cf_adcanvas_alshow" when house default entries exist, else 0.
    static int32_t& cf_adcanvas_alshow();

    // ---- Scene fields ----
    engine::Weak<engine::Camera> mainCam;
    bool useMyDefault = true;
    std::shared_ptr<const engine::Texture2D> textureDefault;
    std::vector<engine::Weak<BaseAdCanvas>> listAdRes;

    // ---- State ----
    // The registry, in the order helpers were added; the first helper of a network key is kept.
    std::vector<std::pair<int32_t, engine::Weak<BaseAdCanvas>>> listAdUse;
    std::vector<int32_t> ListTypeAdUse;
    std::vector<int32_t> listVideo;
    int32_t idxListUse = 0;
    bool isDeviceStrong = false;
    int32_t idxVideo = 0;
    bool isEnableClick = false;
    float lenghtRayClick = 0.0f;
    std::string nameUiObIgnore;
    std::map<AdCanvasSize, TTWithTypeAdcanvas> dicDefault;

    void awake() override;
    void start() override;

    // ---- Entry points (each does nothing, or answers none, without a coordinator) ----
    static BaseAdCanvasObject* GenAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                     bool isDisableObj, engine::Vector3 forward, AdCanvasTransform* target = nullptr,
                                     int32_t stateLookat = 0, bool isFloowY = false, int32_t typeExcluse = -1);
    static void InitClick(bool isClick, float lenghtRay, const std::string& nameUiIgnore = "");
    static void FreeAd(BaseAdCanvasObject* adrm);
    static void FreeAll();
    static void OnChangeCamera(engine::Camera* newCamera);

    // The house default entry that comes next for the shape, or none; its picture reaches `cb` (at once
    // when cached, else when loaded). The helper argument is not used.
    std::shared_ptr<TTAdCanvas> getTTDefault(BaseAdCanvas* adcvhelper, AdCanvasSize type, TTDefaultCallback cb = nullptr);

    // ---- Steps, public for the settings they read ----
    void initListAdcanvas(std::string_view datalist);
    void initListVideo(std::string_view datalist);
    void configDefault();
    // The consent handler: state 0 tells the helpers a consent form shows; state 1 with a consent
    // string of 6 characters or more stores it and hands it to them; anything else is ignored.
    void onShowCmp(int32_t state, const std::string& des);

    // The registered helper of a network key that is still alive, or none.
    BaseAdCanvas* helperOf(int32_t key) const;

private:
    BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos, bool isDisableObj,
                              engine::Vector3 forward, AdCanvasTransform* target, int32_t stateLookat, bool isFloowY,
                              int32_t typeExcluse);
    void addRes2Use();
    // The live registered helpers, in registry order.
    std::vector<BaseAdCanvas*> helpers() const;

    bool registered_ = false;
    engine::Event<int32_t, std::string>::Subscription consent_;
};

}  // namespace mygame::sdk
