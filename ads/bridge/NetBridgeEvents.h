#pragma once
// The event kinds of the myTarget and Yandex bridges: most reports carry nothing, a failure carries the
// controller's error text, a paid report its precision, currency and value in micros.
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"

namespace mygame::sdk {

using NetAdEvent = engine::Event<>;
using NetFailEvent = engine::Event<const std::string&>;
using NetPaidEvent = engine::Event<int32_t, const std::string&, int64_t>;

}  // namespace mygame::sdk
