// The one way the host's libraries say they could not do something: a
// Result holds either the value asked for or an Error, whose message names
// what failed and why in words a user can act on. A library never ends the
// process and never picks an exit status; a front end's main turns an Error
// into its message and status. Standard C++ only, so that the code built for
// the build machine (the fuzz targets) uses it too.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace host {

struct Error {
    // What a caller may need to tell apart beyond the words.
    enum class Kind {
        kFailed,        // the file, the input or the system would not do
        kGaugeStopped,  // the gauge's own code faulted or hung doing it
    };
    std::string message;
    Kind kind = Kind::kFailed;

    bool gauge_stopped() const { return kind == Kind::kGaugeStopped; }
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The error; only when !ok().
    const Error& error() const& { return std::get<1>(state_); }
    Error&& error() && { return std::get<1>(std::move(state_)); }
    const std::string& message() const { return error().message; }

private:
    std::variant<T, Error> state_;
};

// Done, or not and why.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    const Error& error() const& { return *error_; }
    Error&& error() && { return std::move(*error_); }
    const std::string& message() const { return error_->message; }

private:
    std::optional<Error> error_;
};

using Status = Result<void>;

// The common case: an Error of the plain kind, saying what and why.
inline Error Failure(std::string message) { return Error{std::move(message)}; }

}  // namespace host
