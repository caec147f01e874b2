#include "sdk/core/SplashLoadingCtr.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/SDKManager.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

RectTransform& node(const char* name, RectTransform& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                    Vector2 size) {
    RectTransform& r = RectTransform::create(name, &parent);
    r.setAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return r;
}

Image& image(RectTransform& r, Color color) {
    Image& img = r.gameObject().addComponent<Image>();
    img.setColor(color);
    img.setRaycastTarget(false);
    return img;
}

Text& label(RectTransform& r, std::string value, float size, Color color) {
    Text& t = r.gameObject().addComponent<Text>();
    t.setText(std::move(value));
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(engine::TextAnchor::MiddleCenter);
    t.setRaycastTarget(false);
    t.setHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    return t;
}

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
    // No background load can exist (see the header), so the bar always runs at full speed.
    kTime = 1;
    // Summed in double with a tolerance, so that frames adding up to the splash's time end it on that
    // frame and a bar at 45 % reads "45%", not one frame or one percent short by rounding.
    elapsed_ += engine::Time::deltaTime() * kTime;
    timeRun = static_cast<float>(elapsed_);
    const float fill = fillAt(timeRun);
    const int percent = std::min(static_cast<int>(fill * 100.0f + 1e-3f), 100);
    show(fill, std::to_string(percent) + "%");

    if (elapsed_ + 1e-6 >= toTimeWait) {
        isFinishSplash = true;
        show(1.0f, "100%");
        // The first-open try is allowed again only by the splash end itself, so that no ad can cover
        // the splash between its bar's completion and its end.
        SDKManager* session = SDKManager::Instance();
        setEnabled(false);
        finishing_ = true;
        if (session) session->finishSplashFromLoading();
        gameObject().setActive(false);
        engine::destroy(gameObject());
        return;
    }
    // The point at which a background load of the next scene would start.
    if (!isLoadNext && percent >= 20) isLoadNext = true;
}

}  // namespace mygame::sdk
