#pragma once
// A web request that a routine waits for:
//
//   auto op = engine::WebRequests::get().start(engine::WebRequest::get(url));
//   co_await engine::waitFor(op);
//   if (op->response().ok()) use(op->response().body);
//
// The operation owns its request: when the last holder lets go of it before it is done (the routine's
// host destroyed, the routine stopped), the transfer stops. It is marked done on the main thread during
// a frame, with its response filled; the routine goes on in that frame's routine pass or the next one.
#include "platform/engine/Routine.h"
#include "platform/engine/WebRequestHandle.h"
#include "platform/engine/WebResponse.h"

namespace engine {

class WebOperation : public AsyncOperation {
public:
    WebOperation() = default;
    WebOperation(const WebOperation&) = delete;
    WebOperation& operator=(const WebOperation&) = delete;

    // The outcome; meaningful once isDone() (before that, a Cancelled response with no status).
    const WebResponse& response() const { return response_; }

private:
    friend class WebRequests;
    friend class detail::WebTransfers;
    void finish(WebResponse response);

    WebResponse response_;
    WebRequestHandle handle_;  // last member: destroyed first, so no callback reaches a half-freed operation
};

}  // namespace engine
