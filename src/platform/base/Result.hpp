// Result<T>: a value or an error text, for file, database and asset I/O, where failure is expected and
// must be reported with context rather than thrown across the frame loop.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace jw {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}
    // Anything T can be made from (a Map for a Value, a derived pointer for a base pointer).
    template <typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result> && std::is_constructible_v<T, U&&>)
        Result(U&& value)
        : data_(T(std::forward<U>(value))) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(data_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(data_));
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(data_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }

    const std::string& error() const {
        assert(!ok());
        return std::get<1>(data_).message;
    }

  private:
    std::variant<T, Error> data_;
};

// Status: a Result with no value.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error.message)) {}
    static Status Ok() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        assert(!ok());
        return *error_;
    }

  private:
    std::optional<std::string> error_;
};

}  // namespace jw

// Hand-written propagation, for the loaders: the error of a Result or Status goes back to the caller
// as it is (the callee already named the file and the place), else the value is bound to `name`.
//
//   JW_TRY(bytes, ReadFileBytes(path, kMaxBytes));  // bytes: std::vector<uint8_t>& from here on
//   JW_TRY_STATUS(CheckChunks(bytes, name));
//
// NOTE: JW_TRY is several statements: it cannot stand alone under an unbraced if.
#define JW_TRY(name, expr)                                         \
    auto&& name##_result = (expr);                                 \
    if (!name##_result) return ::jw::Error{name##_result.error()}; \
    auto& name = *name##_result
#define JW_TRY_STATUS(expr)                                                                                 \
    do {                                                                                                    \
        if (::jw::Status jw_try_status = (expr); !jw_try_status) return ::jw::Error{jw_try_status.error()}; \
    } while (false)
