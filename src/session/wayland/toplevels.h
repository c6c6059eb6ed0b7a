#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

// A window of another application, as the compositor describes it.
struct Toplevel {
    std::string app_id;
    std::string title;
    bool activated = false;
};

// The compositor's list of application windows: which one has the focus, and bringing one to the front.
class Toplevels {
  public:
    virtual ~Toplevels() = default;
    // The windows as the events read so far describe them.
    virtual std::vector<Toplevel> toplevels() const = 0;
    // The window that has the focus, after the compositor's latest word.
    virtual Result<std::optional<Toplevel>> front_most() = 0;
    // Brings a window of `app_id` to the front (the focused one if it has the focus).
    virtual Result<void> activate(const std::string& app_id) = 0;
};

// wlroots' foreign-toplevel management where offered, else KWin's plasma window management; an Error
// naming both when neither is.
Result<std::unique_ptr<Toplevels>> open_toplevels(Connection& connection);

} // namespace wordlark::wayland
