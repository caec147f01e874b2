#pragma once
// The backend client's entry points that other components already call. No backend client exists in
// this build yet, so every request fails: its callback is answered with a failure on the main thread,
// never with a made-up success, and never left unanswered.
#include <cstdint>
#include <functional>

namespace Myapi {

class ApiManager {
public:
    // Network time: answers cb(ok, time in Unix milliseconds). `timeout` is in seconds (applied when
    // above 0). Without a backend client the answer is always cb(false, 0): queued on AdsProcessCB
    // when one exists (so it comes in a later pass, not inside the caller), else given at once.
    // Main thread only.
    static void getTimeOnline(int timeout, std::function<void(bool ok, int64_t timeMs)> cb);
};

}  // namespace Myapi
