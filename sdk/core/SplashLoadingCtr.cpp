#include "sdk/core/SplashLoadingCtr.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/SDKManager.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

using engine::uibuild::label;
using engine::uibuild::node;

// The splash's images take no touches but its backdrop's.
Image& image(RectTransform& r, Color color) { return engine::uibuild::image(r, color, false); }

}  // namespace

void SplashLoadingCtr::registerPrefab(engine::ResourceRegistry& resources) {
    resources.registerPrefab(kResourcePath, [](GameObject* parent) -> GameObject& {
        RectTransform* parentRect = parent ? RectTransform::of(*parent) : nullptr;
        RectTransform& root = RectTransform::create("PopupSplashLoading", parentRect);
        root.gameObject().setActive(false);  // activated last, so that the controller sees its fields
        root.stretchToParent();
        Image& back = image(root, Color::rgba8(18, 16, 34));
        back.setRaycastTarget(true);  // the splash takes every touch while it runs

        const Vector2 centre{0.5f, 0.5f};
        RectTransform& title = node("Title", root, centre, centre, {0.0f, 220.0f}, {1000.0f, 120.0f});
        label(title, "LOOPSTAGE", 96.0f, Color::rgba8(250, 200, 60));

        RectTransform& track = node("Bar", root, centre, centre, {0.0f, -200.0f}, {kMarkerTrack, 44.0f});
        image(track, Color::rgba8(60, 56, 90));
        RectTransform& fillRect = RectTransform::create("Fill", &track);
        fillRect.stretchToParent();
        Image& fill = image(fillRect, Color::rgba8(250, 200, 60));
        fill.setType(Image::Type::Filled);
        fill.setFillMethod(Image::FillMethod::Horizontal);
        fill.setFillAmount(0.0f);

        const Vector2 left{0.0f, 0.5f};
        RectTransform& marker = node("Marker", track, left, centre, {0.0f, 0.0f}, {24.0f, 72.0f});
        image(marker, Color::rgba8(255, 255, 255));

        RectTransform& percent = node("Percent", root, centre, centre, {0.0f, -290.0f}, {400.0f, 70.0f});
        Text& text = label(percent, "0%", 56.0f, Color::rgba8(255, 255, 255));

        auto& ctr = root.gameObject().addComponent<SplashLoadingCtr>();
        ctr.imgFill = &fill;
        ctr.rect = &marker;
        ctr.txtFill = &text;
        root.gameObject().setActive(true);
        return root.gameObject();
    });
}

void SplashLoadingCtr::setTotal(float time) {
    toTimeWait = std::isfinite(time) ? std::max(time, kMinTime) : kMinTime;
    timestep1 = perStep * toTimeWait;
    timestep2 = toTimeWait - timestep1;
}

void SplashLoadingCtr::showLoading(float time, bool /*isWaitCondition*/, float /*minwait*/) {
    if (auto* own = RectTransform::of(gameObject())) own->stretchToParent();
    if (SDKManager* session = SDKManager::Instance()) session->isAllowShowFirstOpen = false;
    setTotal(time);
    timeRun = 0;
    elapsed_ = 0;
    kTime = 1;
    isFinishSplash = false;
    isLoadNext = false;
    asyncLoadNext.reset();
    finishing_ = false;
    setEnabled(true);
    show(0.0f, "0%");
}

void SplashLoadingCtr::updateTimeSplash(int32_t newTime) { setTotal(static_cast<float>(std::max(newTime, 2))); }

float SplashLoadingCtr::fillAt(float elapsed) const {
    float fill = elapsed <= timestep1 ? elapsed * 0.9f / perStep / toTimeWait
                                      : (elapsed - timestep1) * 0.1f / (toTimeWait * (1.0f - perStep)) + 0.9f;
    return std::clamp(fill, 0.0f, 1.0f);
}

void SplashLoadingCtr::show(float fill, const std::string& text) {
    if (Image* bar = imgFill.get()) bar->setFillAmount(fill);
    if (Text* t = txtFill.get()) t->setText(text);
    if (RectTransform* marker = rect.get()) marker->setAnchoredPosition({fill * kMarkerTrack, 0.0f});
}

void SplashLoadingCtr::update() {
    if (isFinishSplash) return;
    if (!asyncLoadNext || asyncLoadNext->isDone()) {
        kTime = 1;
    } else if (asyncLoadNext->allowSceneActivation() && kTime == 1) {
        kTime = 0.75f;
        engine::Log::debug("mysdk: splash loading 10");
    }
    // Summed in double with a tolerance, so that frames adding up to the splash's time end it on that
    // frame and a bar at 45 % reads "45%", not one frame or one percent short by rounding.
    elapsed_ += engine::Time::deltaTime() * kTime;
    timeRun = static_cast<float>(elapsed_);
    const float fill = fillAt(timeRun);
    // While a background load exists only its routine shows "100%", once the new scene is active.
    const int percent = std::min(static_cast<int>(fill * 100.0f + 1e-3f), asyncLoadNext ? 99 : 100);
    show(fill, std::to_string(percent) + "%");

    if (elapsed_ + 1e-6 >= toTimeWait) {
        isFinishSplash = true;
        setEnabled(false);
        if (asyncLoadNext) {
            // The load's routine ends the splash once the new scene is active.
            show(1.0f, "99%");
            engine::Log::debug("mysdk: splash loading 2");
            asyncLoadNext->setAllowSceneActivation(true);
            return;
        }
        show(1.0f, "100%");
        // The first-open try is allowed again only by the splash end itself, so that no ad can cover
        // the splash between its bar's completion and its end.
        SDKManager* session = SDKManager::Instance();
        finishing_ = true;
        if (session) session->finishSplashFromLoading();
        gameObject().setActive(false);
        engine::destroy(gameObject());
        return;
    }
    if (!isLoadNext) {
        if (percent < 20) return;
        isLoadNext = true;
        SDKManager* session = SDKManager::Instance();
        engine::Engine* eng = engine::Engine::current();
        // Without a scene at build index 1 there is nothing to load: the splash ends by its timer.
        if (session && session->IndexSceneLoading > 0 && eng && eng->hasScene(1)) {
            engine::Log::debug("mysdk: splash loading 0");
            loadNext(eng->loadSceneAsync(1));
        }
    } else if (percent >= 85 && asyncLoadNext && !asyncLoadNext->allowSceneActivation()) {
        engine::Log::debug("mysdk: splash loading 1");
        asyncLoadNext->setAllowSceneActivation(true);
    }
}

void SplashLoadingCtr::loadNext(std::shared_ptr<engine::SceneLoadOperation> load) {
    SDKManager* session = SDKManager::Instance();
    if (!load || !session || asyncLoadNext || isFinishSplash) {
        engine::Log::warning("mysdk: splash loading: no background load taken (no load, no session manager, "
                             "one already held or the bar completed)");
        return;
    }
    load->setAllowSceneActivation(false);
    asyncLoadNext = load;
    // On the session manager, which survives the scene change that may destroy this popup.
    if (!session->startRoutine(loadNextRoutine(load, this, &gameObject())).valid()) {
        // Nothing would end the splash after the switch: let the scene in and finish by the timer.
        engine::Log::warning("mysdk: splash loading: the load routine could not start; the splash ends by its timer");
        asyncLoadNext.reset();
        load->setAllowSceneActivation(true);
    }
}

engine::Routine SplashLoadingCtr::loadNextRoutine(std::shared_ptr<engine::SceneLoadOperation> load,
                                                  engine::Weak<SplashLoadingCtr> splash,
                                                  engine::Weak<GameObject> popup) {
    while (!load->isDone()) {
        // A popup destroyed before it allowed the activation can no longer allow it.
        if (!splash && !load->allowSceneActivation()) load->setAllowSceneActivation(true);
        co_await engine::nextFrame();
    }
    if (load->failed()) {
        engine::Log::warning("mysdk: splash loading: the scene with build index " +
                             std::to_string(load->buildIndex()) + " did not load");
        SplashLoadingCtr* ctr = splash.get();
        if (ctr && !ctr->isFinishSplash) {
            // The bar still runs: it ends the splash by its timer, as without a load.
            if (ctr->asyncLoadNext == load) ctr->asyncLoadNext.reset();
            co_return;
        }
        // The bar already completed and waits for this routine: it ends the splash now.
    } else {
        engine::Log::debug("mysdk: splash loading 3");
    }
    if (SplashLoadingCtr* ctr = splash.get()) {
        ctr->isFinishSplash = true;
        ctr->setEnabled(false);
        ctr->show(1.0f, "100%");
    }
    load->setAllowSceneActivation(true);
    co_await engine::waitSeconds(0.01);
    if (SDKManager* session = SDKManager::Instance()) session->finishSplashFromLoading();
    // The scene change may have destroyed the popup already.
    if (GameObject* object = popup.get()) {
        object->setActive(false);
        engine::destroy(*object);
    }
}

}  // namespace mygame::sdk
