/*
 * Runs the pool of house boards and keeps one engine-wide handle to the helper last awakened. The
 * pool rules set how boards are handed out, acceptsPosition filters requests by the stored camera,
 * and afterHandOut then passes the scene's main camera to the board.
 */
#include "ads/surfaces/AdMyHelper.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Lives among the engine's subsystems, so each engine has its own; the weak handle does not keep
// the helper alive.
struct AdMyHelperSlot {
    engine::Weak<AdMyHelper> instance;
};

}  // namespace

AdMyHelper::AdMyHelper() : guard_({"AdMy", "AdMy_onclick", 0x10, "adcv AdMy onclickAdMy AdMy_onclick="}) {
    TypeAdCanvas = AdCanvasType::AdMy;
}

AdMyHelper* AdMyHelper::Instance() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    // find only looks the slot up, so the answer is null until some helper has awakened.
    const AdMyHelperSlot* slot = e->subsystems().find<AdMyHelperSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void AdMyHelper::onAwake() {
    setUpPool();
    engine::Engine::get().subsystem<AdMyHelperSlot>().instance = engine::Weak<AdMyHelper>(this);
}

// The slot is emptied only while it still names this helper; a helper that awakened later stays
// registered.
void AdMyHelper::onDestroy() {
    if (engine::Engine* e = engine::Engine::current())
        if (AdMyHelperSlot* slot = e->subsystems().find<AdMyHelperSlot>(); slot && slot->instance.get() == this)
            slot->instance = {};
}

void AdMyHelper::onShowCmpNative() { SdkUtil::logd("adcv AdMy onShowCmpiOS"); }

void AdMyHelper::onCMPOK(const std::string& iABTCv2String) {
    // The consent string itself is never logged.
    SdkUtil::logd("adcv AdMy onCMPOK len=" + std::to_string(iABTCv2String.size()));
}

BaseAdCanvasObject* AdMyHelper::genAd(AdCanvasSize, const std::string&, engine::Vector3, bool, engine::Vector3,
                                      AdCanvasTransform*, int32_t, bool) {
    return nullptr;
}

BaseAdCanvas::PoolRules AdMyHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvgd_default";
    rules.poolUnder6x5 = true;
    rules.useLimit = 15;
    rules.offset = {0.0f, kRaise, 0.0f};
    rules.alwaysFace = true;
    return rules;
}

bool AdMyHelper::PointInCameraView(engine::Vector3 point, const engine::Camera& camera) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Without a screen size the divisions below have no meaning, so no point counts as in view.
    if (!(width > 0.0f) || !(height > 0.0f)) return false;
    const engine::Vector2 screen = camera.worldToScreenPoint(point);
    const float vx = screen.x / width;
    const float vy = screen.y / height;
    // On a 1000 by 500 screen, a point drawn at (250, 100) gives 0.25 and 0.2 and passes when z is
    // above 0; one drawn at x 1000 gives exactly 1 and fails.
    return vx > 0.0f && vx < 1.0f && vy > 0.0f && vy < 1.0f && point.z > 0.0f;
}

bool AdMyHelper::acceptsPosition(engine::Vector3 pos) const {
    const engine::Camera* cam = mainCamera.get();
    // With no camera stored, or once it is destroyed, every position is accepted.
    return !cam || PointInCameraView(pos, *cam);
}

void AdMyHelper::afterHandOut(BaseAdCanvasObject& board) {
    // The view test uses the stored camera; the canvases get the scene's main camera.
    if (mainCamera.get()) board.onchangeCamera(engine::Camera::main());
}

}  // namespace mygame::sdk
