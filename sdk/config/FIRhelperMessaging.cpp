// Cloud messaging: the token and the messages, raised on the messaging service's thread.
#include "sdk/config/FIRhelper.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"

namespace mygame::sdk {

namespace {

// Message texts come from outside: each reaches the log cut to this many characters (the log escapes
// their control characters itself).
constexpr size_t kLoggedChars = 64;

// The first `kLoggedChars` characters of `text`, never cutting a UTF-8 sequence.
std::string cut(std::string_view text) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
        if (chars == kLoggedChars) return std::string(text.substr(0, i));
        ++chars;
    }
    return std::string(text);
}

engine::Routine waitUpdateGcm() { co_await engine::waitSeconds(5.0); }

}  // namespace

void FIRhelper::callUpdateGcm() {
    try {
        MainThreadDispatcher::Instance().Enqueue(waitUpdateGcm());
    } catch (const MainThreadQueueMissing&) {
        engine::Log::warning("mysdk: fir callUpdateGcm dropped: no MainThreadDispatcher in the scene");
    }
}

// Both callbacks arrive on the messaging service's thread: they only capture what they were given and
// hand it to the main thread, with a handle that tells the main-thread step whether this front still
// lives (the handle is only copied here; the front cannot go while a callback runs, as unsubscribing
// waits for it). A step that finds the front gone is dropped.

void FIRhelper::OnTokenReceived(const vendor::messaging::TokenReceivedEventArgs& token) {
    try {
        MainThreadDispatcher::Instance().Enqueue([self = engine::Weak<FIRhelper>(this), token = token.token] {
            if (FIRhelper* fir = self.get()) fir->handleToken(token);
        });
    } catch (const MainThreadQueueMissing&) {
        engine::Log::warning("mysdk: fir token dropped: no MainThreadDispatcher in the scene");
    }
}

void FIRhelper::OnMessageReceived(const vendor::messaging::MessageReceivedEventArgs& e) {
    try {
        MainThreadDispatcher::Instance().Enqueue([self = engine::Weak<FIRhelper>(this), message = e.message] {
            if (self.get()) handleMessage(message);
        });
    } catch (const MainThreadQueueMissing&) {
        engine::Log::warning("mysdk: fir message dropped: no MainThreadDispatcher in the scene");
    }
}

void FIRhelper::handleToken(const std::string& token) {
    // A token identifies the device: only its start, and only in the level-gated log.
    SdkUtil::logd("fir Token: " + shortId(token));
    if (token.empty()) return;
    gcm_id = token;
    PlayerPrefsBase::Instance().setString("get_gcm_id", token);
}

void FIRhelper::handleMessage(const vendor::messaging::Message& message) {
    SdkUtil::logd("fir OnMessageReceived a new message");
    if (!message.from.empty()) SdkUtil::logd("fir OnMessageReceived from: " + cut(message.from));
    if (message.data.empty()) return;
    SdkUtil::logd("fir OnMessageReceived data:");
    for (const auto& [key, value] : message.data)
        SdkUtil::logd("fir OnMessageReceived " + cut(key) + ": " + cut(value));
}

}  // namespace mygame::sdk
