#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;

namespace wordlark::wayland {

// One global the compositor announces.
struct Global {
    std::uint32_t name = 0;
    std::string interface;
    std::uint32_t version = 0;
};

// A connection of our own to the compositor, apart from the toolkit's: the session's protocol clients
// speak on it without touching the toolkit's objects. Use it from one thread.
class Connection {
  public:
    // `socket` as WAYLAND_DISPLAY names it; empty for WAYLAND_DISPLAY itself.
    static Result<std::unique_ptr<Connection>> open(const std::string& socket = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return m_display; }
    const std::vector<Global>& globals() const { return m_globals; }
    std::optional<Global> global(std::string_view interface) const;

    // Binds the global of `interface` at the lower of its version and `max_version`; nullptr when the
    // compositor does not offer it. `bound` receives the version agreed on.
    void* bind(const wl_interface* interface, std::uint32_t max_version, std::uint32_t* bound = nullptr);

    // The first seat, bound on first use; nullptr on a compositor without one.
    wl_seat* seat();
    // What the seat has now (WL_SEAT_CAPABILITY_* bits); 0 without a seat.
    std::uint32_t seat_capabilities();

    // Sends what is queued and waits until the compositor has answered all of it.
    Result<void> roundtrip();

    // Reads and dispatches events until `done()` holds or `timeout` has passed (an Error then).
    Result<void> dispatch_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    Result<void> flush();

  private:
    Connection() = default;
    Result<void> failure(const char* step) const;

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::uint32_t m_seat_capabilities = 0;
    std::vector<Global> m_globals;
};

} // namespace wordlark::wayland
