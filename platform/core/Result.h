#pragma once
// Outcome of an operation that can fail: a value, or an error text meant for a
// person (what failed and why, naming the file or key).
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class [[nodiscard]] Result {
public:
    static Result Ok(T v) { return Result(std::move(v)); }
    static Result Fail(std::string error) { return Result(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const std::string& error() const { return error_; }

private:
    explicit Result(T v) : value_(std::move(v)) {}
    Result(std::string e, int) : error_(std::move(e)) {}
    std::optional<T> value_;
    std::string error_;
};

// Result without a value.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string error) { return Status(std::move(error)); }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    Status() = default;
    explicit Status(std::string e) : failed_(true), error_(std::move(e)) {}
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
