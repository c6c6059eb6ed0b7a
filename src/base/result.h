#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace wordlark {

// A failure with its display text.
struct Error {
    std::string message;
};

// A value or an Error. Calls that can fail return this; exceptions never cross a task or a GTK callback.
// Reading the side a result does not hold is a programming error, caught by an assertion.
template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_value(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }
    T& value() {
        assert(ok());
        return std::get<T>(m_value);
    }
    const T& value() const {
        assert(ok());
        return std::get<T>(m_value);
    }
    T release_value() { return std::move(value()); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    const Error& error() const {
        assert(!ok());
        return std::get<Error>(m_value);
    }

  private:
    std::variant<T, Error> m_value;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(!ok());
        return *m_error;
    }
    void release_value() {}

  private:
    std::optional<Error> m_error;
};

inline Error make_error(std::string message) { return Error{std::move(message)}; }

// The value of a Result, or a return of its error from the enclosing function (whose own Result may hold
// another type): `auto file = TRY(open_file(path));`.
#define TRY(expression)                                                                                      \
    ({                                                                                                       \
        auto _try_result = (expression);                                                                     \
        if (!_try_result)                                                                                    \
            return _try_result.error();                                                                      \
        _try_result.release_value();                                                                         \
    })

} // namespace wordlark
