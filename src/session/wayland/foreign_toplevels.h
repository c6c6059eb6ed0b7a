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

// The compositor's list of application windows (wlroots' foreign-toplevel management): which one has
// the focus, and bringing one to the front.
class ForeignToplevels {
  public:
    // An Error when the compositor offers no foreign-toplevel management.
    static Result<std::unique_ptr<ForeignToplevels>> create(Connection& connection);
    ~ForeignToplevels();
    ForeignToplevels(const ForeignToplevels&) = delete;
    ForeignToplevels& operator=(const ForeignToplevels&) = delete;

    // The windows as the events read so far describe them, oldest first.
    std::vector<Toplevel> toplevels() const;

    // The window that has the focus, after the compositor's latest word.
    Result<std::optional<Toplevel>> front_most();

    // Brings the window of `app_id` to the front: the focused one if it has the focus, else the one that
    // had it last while we watched, else the newest.
    Result<void> activate(const std::string& app_id);

    struct State;

  private:
    ForeignToplevels(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
