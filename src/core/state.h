#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "shell/http.h"

namespace wordlark {

// A value behind its own mutex, locked for exactly one read or one write.
template <class T> class Guarded {
  public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}
    T get() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void set(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

  private:
    mutable std::mutex m_mutex;
    T m_value{};
};

// Sets a flag for as long as it lives, so that work in progress is marked ended however it ends.
class ScopedFlag {
  public:
    explicit ScopedFlag(Guarded<bool>& flag) : m_flag(flag) { m_flag.set(true); }
    ~ScopedFlag() { m_flag.set(false); }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    Guarded<bool>& m_flag;
};

// The one shared mutable state of the program.
struct AppState {
    explicit AppState(std::shared_ptr<HttpClient> client) : http_client(std::move(client)) {}

    const std::shared_ptr<HttpClient> http_client;
    Guarded<std::string> frontmost_app;
    Guarded<std::string> saved_clipboard;
    Guarded<bool> capture_in_progress;
    Guarded<bool> accessibility_granted;
    Guarded<bool> floating_focused;
};

// The shared client: 45 s for the whole exchange, at most 4 idle connections per host; the client's
// defaults when that cannot be built.
std::shared_ptr<HttpClient> build_shared_http_client();

} // namespace wordlark
