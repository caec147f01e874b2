/*
 * Gives each object a process-wide id and marks its shared liveness record dead on destruction.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<Liveness>()), id_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
