#include "platform/engine/Application.h"

#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::string identifier = Application::kDefaultIdentifier;
    std::vector<std::string> opened;
};

State& state() {
    static State s;
    return s;
}

// The app's process ends with the engine.
const bool resetAtShutdown = (Engine::atShutdown([] { Application::reset(); }), true);

}  // namespace

std::string Application::identifier() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().identifier;
}

void Application::setIdentifier(std::string identifier) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().identifier = std::move(identifier);
}

void Application::openURL(std::string_view url) {
    if (url.empty()) {
        Log::warning("Application.OpenURL: an empty URL is not opened");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().opened.emplace_back(url);
    }
    Log::debug("Application.OpenURL " + std::string(url));
}

std::vector<std::string> Application::openedURLs() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().opened;
}

void Application::reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().identifier = kDefaultIdentifier;
    state().opened.clear();
}

}  // namespace engine
