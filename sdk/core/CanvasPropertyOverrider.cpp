/*
 * Keeps a canvas below the top edge of the safe area, reads the height of Android's navigation
 * bar, and hands native actions to Android's UI thread. The bar height and the hand-over list live
 * in one state object held by the engine, so all instances share them. An action is wrapped in a
 * Java Runnable that stays in the list until it has run.
 */
#include "sdk/core/CanvasPropertyOverrider.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/Java.h"
#include "platform/android/JavaProxy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/RectTransform.h"

namespace mygame::sdk {

namespace {

// A java.lang.Runnable whose run() calls a native action once, on the thread Java runs it on.
class RunnableProxy : public android::JavaProxy {
public:
    explicit RunnableProxy(std::function<void()> target)
        : android::JavaProxy("java.lang.Runnable"), target_(std::move(target)) {}
    // Done here because target_ and the flags are already gone when the base destructor runs.
    ~RunnableProxy() override { disconnect(); }

    android::JavaValue invoke(const std::string& method, const android::JavaArgs&) override {
        // The exchange lets one caller through even if run() arrives twice, from whatever thread.
        // done_ is set only after the action returns, so the clean-up in RunOnAndroidUiThread
        // cannot drop a proxy whose action is still running.
        if (method == "run" && !ran_.exchange(true)) {
            target_();
            done_.store(true);
        }
        return android::JavaNull{};
    }
    bool done() const { return done_.load(); }

private:
    std::function<void()> target_;
    std::atomic<bool> ran_{false};
    std::atomic<bool> done_{false};
};

// Process-wide state of the overrider: the navigation bar's height and the runnables Java still holds
// (kept until they have run, then let go by the next hand-over on the main thread).
struct OverriderState {
    int32_t navigationBarHeight = 0;
    std::mutex mutex;
    std::vector<std::shared_ptr<RunnableProxy>> pending;
};

OverriderState& state() { return engine::Engine::get().subsystem<OverriderState>(); }

}  // namespace

void CanvasPropertyOverrider::start() { UpdateCanvasProperty(); }

void CanvasPropertyOverrider::UpdateCanvasProperty() {
    if (!isSafeCanvas) return;
    engine::RectTransform* rect = engine::RectTransform::of(gameObject());
    const int height = engine::Screen::height();
    if (!rect || height <= 0) return;
    const engine::SafeArea safe = engine::Screen::safeArea();
    // The upper edge of the safe area as a share of the screen height: y 100 and height 1800 on a
    // 2000 pixel screen give 0.95. The lower anchor is left as it is.
    const float top = std::clamp((safe.y + safe.height) / static_cast<float>(height), 0.0f, 1.0f);
    rect->setAnchorMax({1.0f, top});
}

int32_t& CanvasPropertyOverrider::navigationBarHeight() { return state().navigationBarHeight; }

engine::Rect CanvasPropertyOverrider::offset() {
    return {0.0f, 0.0f, 0.0f, static_cast<float>(navigationBarHeight())};
}

int32_t CanvasPropertyOverrider::GetNavigationBarHeight() {
    try {
        const android::JavaObject activity = android::currentActivity();
        (void)activity.call<android::JavaObject>("getWindow");
        const auto resources = activity.call<android::JavaObject>("getResources");
        const auto id = resources.call<int32_t>("getIdentifier", std::string("navigation_bar_height"),
                                                std::string("dimen"), std::string("android"));
        // Android answers 0 when it has no such resource; the stored height then stays as it was,
        // 0 at first, as it also does after an exception.
        if (id >= 1) navigationBarHeight() = resources.call<int32_t>("getDimensionPixelSize", id);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("mysdk: navigation bar height not read: ") + e.what());
    }
    return navigationBarHeight();
}

bool CanvasPropertyOverrider::RunOnAndroidUiThread(std::function<void()> target) {
    // Refused here, since calling an empty function would throw later on Java's thread.
    if (!target) {
        engine::Log::warning("mysdk: runOnUiThread refused: no action");
        return false;
    }
    OverriderState& s = state();
    auto proxy = std::make_shared<RunnableProxy>(std::move(target));
    {
        std::lock_guard lock(s.mutex);
        std::erase_if(s.pending, [](const auto& p) { return p->done(); });
        // Listed before the hand-over, because runOnUiThread runs the action immediately when the
        // caller is already on the UI thread. The lock is released before that call, so an action
        // that queues another one does not block on the mutex.
        s.pending.push_back(proxy);
    }
    try {
        android::currentActivity().call<void>("runOnUiThread", *proxy);
        // True means that Java accepted the Runnable, not that the action has run.
        return true;
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("mysdk: runOnUiThread failed: ") + e.what());
        std::lock_guard lock(s.mutex);
        // Java did not take this one, so done() would not become true and the entry would stay in
        // the list.
        std::erase(s.pending, proxy);
        return false;
    }
}

}  // namespace mygame::sdk
