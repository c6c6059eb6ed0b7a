#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/wayland/toplevels.h"

namespace wordlark::wayland {

// KWin's list of application windows (its plasma-window-management protocol), for what wlroots'
// foreign toplevels give elsewhere: which window has the focus, and bringing one to the front. A Plasma
// session offers it only to programs whose desktop entry asks for it.
class PlasmaWindows : public Toplevels {
  public:
    // An Error when the compositor does not offer it to us.
    static Result<std::unique_ptr<PlasmaWindows>> create(Connection& connection);
    ~PlasmaWindows() override;
    PlasmaWindows(const PlasmaWindows&) = delete;
    PlasmaWindows& operator=(const PlasmaWindows&) = delete;

    std::vector<Toplevel> toplevels() const override;
    Result<std::optional<Toplevel>> front_most() override;
    // Brings the window of `app_id` to the front: the focused one if it has the focus, else the highest
    // in KWin's stacking order.
    Result<void> activate(const std::string& app_id) override;

    struct State;

  private:
    PlasmaWindows(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
