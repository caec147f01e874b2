#pragma once
// The engine's web requests (HTTP and HTTPS over libcurl), one of the engine's subsystems.
//
// Transfers run in the background of the main thread: a PreUpdate frame hook drives them each frame
// without blocking (libcurl's multi interface), so every completion, callback and operation is seen on
// the main thread during a frame, never between frames and never on another thread. A request made
// during a frame starts moving in the next frame's hook. Main thread only.
//
// Three forms, each with an owner whose end stops the transfer and silences it:
//   - send(request, done) answers a WebRequestHandle; destroying it cancels;
//   - send(owner, request, done) is bound to a component; once the component is destroyed (from the
//     destroy() call on) its callback never runs and the transfer stops at the next frame;
//   - start(request) answers a WebOperation for routines (waitFor); dropping it cancels.
// A request that cannot be sent (refused address or header) calls back with WebResult::Refused in the
// next frame, like any other failure. When the engine ends, whatever is pending is stopped without a
// callback, and a new engine starts with none.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/WebOperation.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestHandle.h"
#include "platform/engine/WebResponse.h"

namespace engine {

class Component;
class Engine;

class WebRequests {
public:
    using Callback = std::function<void(const WebResponse&)>;

    explicit WebRequests(Engine& engine);
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The running engine's web requests (made on first use). Raises NoEngineError without an engine.
    static WebRequests& get();

    // Sends the request; `done` runs once with the outcome while the handle lives.
    [[nodiscard]] WebRequestHandle send(WebRequest request, Callback done);
    // Sends the request on behalf of `owner`; `done` runs once with the outcome unless the owner was
    // destroyed first.
    void send(const Component& owner, WebRequest request, Callback done);
    // Sends the request as an operation that a routine can wait for.
    std::shared_ptr<WebOperation> start(WebRequest request);

    // Requests sent and not yet called back or cancelled.
    size_t pendingCount() const;

    // Called by the engine as it ends: stops every transfer without calling back.
    void shutdown();

private:
    uint64_t add(WebRequest request, Callback done, const Component* owner, WebOperation* operation);

    Engine* engine_;
    int hookId_ = 0;
    std::shared_ptr<detail::WebTransfers> transfers_;
};

}  // namespace engine
