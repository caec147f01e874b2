#pragma once
// The (empty) event arguments of the direct native-ad proxies' events.
namespace mygame::plugin::Android {

struct NativeEventArgs {};

}  // namespace mygame::plugin::Android
