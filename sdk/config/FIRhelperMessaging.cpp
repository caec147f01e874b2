// Cloud messaging: the token and the messages, raised on the messaging service's thread.
#include "sdk/config/FIRhelper.h"

#include "platform/engine/Log.h"
#include "sdk/core/MainThreadDispatcher.h"

namespace mygame::sdk {

// Both callbacks arrive on the messaging service's thread: they only capture what they were given and
// hand it to the main thread. What the main thread then does with a token or a message is not built
// yet: for now the hand-over ends there.

void FIRhelper::OnTokenReceived(const vendor::messaging::TokenReceivedEventArgs& token) {
    try {
        MainThreadDispatcher::Instance().Enqueue([token = token.token] { (void)token; });
    } catch (const MainThreadQueueMissing&) {
        engine::Log::warning("mysdk: fir token dropped: no MainThreadDispatcher in the scene");
    }
}

void FIRhelper::OnMessageReceived(const vendor::messaging::MessageReceivedEventArgs& e) {
    try {
        MainThreadDispatcher::Instance().Enqueue([message = e.message] { (void)message; });
    } catch (const MainThreadQueueMissing&) {
        engine::Log::warning("mysdk: fir message dropped: no MainThreadDispatcher in the scene");
    }
}

}  // namespace mygame::sdk
