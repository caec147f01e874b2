#pragma once
// A background load of a registered scene (Engine::loadSceneAsync). The load is ready at the end of a
// frame (progress 0.9); the scene is switched at the end of the first frame, from then on, in which its
// activation is allowed, and only then is the operation done (progress 1). A routine waits for it with
// waitFor(operation); its fields may be read from any thread.
#include <atomic>

#include "platform/engine/Routine.h"

namespace engine {

class Engine;

class SceneLoadOperation : public AsyncOperation {
public:
    // The progress of a ready load whose activation is held.
    static constexpr float kReadyProgress = 0.9f;

    explicit SceneLoadOperation(int buildIndex) : buildIndex_(buildIndex) {}

    int buildIndex() const { return buildIndex_; }
    // True (the default): the scene is switched as soon as it is ready. False holds the switch, with the
    // progress at 0.9, until it is set back to true. Set it before the frame in which the load was asked
    // for ends.
    bool allowSceneActivation() const { return allowActivation_.load(std::memory_order_acquire); }
    void setAllowSceneActivation(bool allow) { allowActivation_.store(allow, std::memory_order_release); }
    // Done without switching: the build index is not registered, or the engine ended first.
    bool failed() const { return failed_.load(std::memory_order_acquire); }

private:
    friend class Engine;
    void fail() {
        failed_.store(true, std::memory_order_release);
        complete();
    }

    const int buildIndex_;
    std::atomic<bool> allowActivation_{true};
    std::atomic<bool> failed_{false};
};

}  // namespace engine
