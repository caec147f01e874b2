#include "platform/engine/Application.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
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
    Engine* engine = Engine::current();
    return engine ? engine->subsystems().share<State>() : nullptr;
}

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

void Application::reset() {
    auto s = state();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    s->identifier = kDefaultIdentifier;
    s->opened.clear();
}

}  // namespace engine
