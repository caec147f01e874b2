/*
 * Stores the response before completing, so whoever sees the operation done can read it.
 */
#include "platform/engine/WebOperation.h"

#include <utility>

namespace engine {

void WebOperation::finish(WebResponse response) {
    response_ = std::move(response);
    setProgress(1.0f);
    complete();
}

}  // namespace engine
