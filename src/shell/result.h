#pragma once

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
template <class T> class Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_value(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    const Error& error() const { return std::get<Error>(m_value); }

  private:
    std::variant<T, Error> m_value;
};

template <> class Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }

  private:
    std::optional<Error> m_error;
};

inline Error make_error(std::string message) { return Error{std::move(message)}; }

} // namespace wordlark
