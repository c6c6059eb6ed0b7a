#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/wayland/toplevels.h"

namespace wordlark::wayland {

// The compositor's list of application windows (wlroots' foreign-toplevel management): which one has
// the focus, and bringing one to the front.
class ForeignToplevels : public Toplevels {
  public:
    // An Error when the compositor offers no foreign-toplevel management.
    static Result<std::unique_ptr<ForeignToplevels>> create(Connection& connection);
    ~ForeignToplevels() override;
    ForeignToplevels(const ForeignToplevels&) = delete;
    ForeignToplevels& operator=(const ForeignToplevels&) = delete;

    std::vector<Toplevel> toplevels() const override;

    Result<std::optional<Toplevel>> front_most() override;

    // Brings the window of `app_id` to the front: the focused one if it has the focus, else the one that
    // had it last while we watched, else the newest.
    Result<void> activate(const std::string& app_id) override;

    struct State;

  private:
    ForeignToplevels(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
