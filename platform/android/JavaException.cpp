/*
 * Composes the text for what() once, at construction, so that what() only returns a pointer into a
 * string the exception owns.
 */
#include "platform/android/JavaException.h"

#include <utility>

namespace android {

JavaException::JavaException(std::string message) : message_(std::move(message)), what_(message_) {}

JavaException::JavaException(std::string javaClass, std::string message)
    : javaClass_(std::move(javaClass)), message_(std::move(message)) {
    what_ = javaClass_.empty() ? message_ : javaClass_ + ": " + message_;
}

}  // namespace android
