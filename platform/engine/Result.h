#pragma once
// A value or the reason it could not be had. Platform calls that can fail answer one of these
// instead of throwing through system code. Both kinds are [[nodiscard]]: a failure is handled, passed on
// or, where dropping it is right, dropped visibly with `(void)`.
//
// A step that fails hands its reason up with propagate():
//     auto text = Files::readText(file);
//     if (!text) return text.propagate();                  // the reason as it is
//     if (!clip) return clip.propagate(file.string());     // "<file>: <reason>"
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct Error {
    std::string reason;
};

namespace detail {
inline Error withContext(std::string_view context, const std::string& reason) {
    if (context.empty()) return Error{reason};
    std::string text(context);
    text += ": ";
    text += reason;
    return Error{std::move(text)};
}
}  // namespace detail

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    // The error of this failed result, to answer from the caller (a Result of any type, or a Status);
    // a non-empty `context` goes in front as "context: reason".
    Error propagate(std::string_view context = {}) const { return detail::withContext(context, error_); }

private:
    std::optional<T> value_;
    std::string error_;
};

// The answer of an operation that has no value of its own.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : failed_(true), error_(std::move(error.reason)) {}
    static Status success() { return Status(); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    // As Result::propagate.
    Error propagate(std::string_view context = {}) const { return detail::withContext(context, error_); }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
