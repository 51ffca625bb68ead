#pragma once

#include "common/Failure.h"

#include <utility>
#include <variant>

namespace velloran {

// Success with a value, or a Failure. Core operations return these; no exception crosses into the GUI.
template <class T> class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const Failure& error() const { return std::get<Failure>(state_); }

private:
    std::variant<T, Failure> state_;
};

template <> class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Failure& error() const { return failure_; }

private:
    Failure failure_;
    bool ok_ = true;
};

} // namespace velloran
