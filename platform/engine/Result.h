#pragma once
// A value or the reason it could not be had. Platform calls that can fail answer one of these
// instead of throwing through system code.
#include <optional>
#include <string>
#include <utility>

namespace engine {

struct Error {
    std::string reason;
};

template <typename T>
class Result {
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

private:
    std::optional<T> value_;
    std::string error_;
};

// The answer of an operation that has no value of its own.
class Status {
public:
    Status() = default;
    Status(Error error) : failed_(true), error_(std::move(error.reason)) {}
    static Status success() { return Status(); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
