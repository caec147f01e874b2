#include "platform/engine/Application.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Subsystems.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// The app's state lives as long as its process, which is the running engine: one of its subsystems.
struct State {
    std::mutex mutex;
    std::string identifier = Application::kDefaultIdentifier;
    std::vector<std::string> opened;
};

// The running engine's state; null without an engine (or while it ends). Any thread.
std::shared_ptr<State> state() {
    return Subsystems::shareRunning<State>();
}

// The scheme of `url` in lower case ("HTTPS://x" gives "https"), or nothing when it does not start with one.
std::string schemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return {};
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return scheme;
}

// Web pages and store pages: what the app opens. Other schemes could run script (javascript:), read
// the device's files (file:) or start any activity (intent:).
bool openable(std::string_view scheme) { return scheme == "http" || scheme == "https" || scheme == "market"; }

}  // namespace

std::string Application::identifier() {
    auto s = state();
    if (!s) return kDefaultIdentifier;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->identifier;
}

void Application::setIdentifier(std::string identifier) {
    auto s = state();
    if (!s) {
        Log::warning("Application: no engine is running; the identifier is not set");
        return;
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->identifier = std::move(identifier);
}

void Application::openURL(std::string_view url) {
    if (url.empty()) {
        Log::warning("Application.OpenURL: an empty URL is not opened");
        return;
    }
    const std::string scheme = schemeOf(url);
    if (!openable(scheme)) {
        constexpr size_t kShown = 200;
        Log::warning("Application.OpenURL: '" + std::string(url.substr(0, kShown)) + (url.size() > kShown ? "..." : "") +
                     "' is not opened: only http, https and market links are");
        return;
    }
    if (auto s = state()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->opened.emplace_back(url);
    }
    Log::debug("Application.OpenURL " + std::string(url));
}

std::vector<std::string> Application::openedURLs() {
    auto s = state();
    if (!s) return {};
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->opened;
}

std::filesystem::path Application::persistentDataPath() { return Engine::get().persistentDataPath(); }

void Application::reset() {
    auto s = state();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    s->identifier = kDefaultIdentifier;
    s->opened.clear();
}

}  // namespace engine
