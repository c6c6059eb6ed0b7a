#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/result.h"

namespace wordlark::wayland {

// Key presses through the desktop portal's RemoteDesktop (KDE Plasma and GNOME have it): a session with
// the keyboard alone, started on the first press with the user's consent and kept for the whole run.
class PortalRemoteDesktop {
  public:
    // An Error when the portal has no RemoteDesktop or it cannot give a keyboard.
    static Result<std::unique_ptr<PortalRemoteDesktop>> create();
    ~PortalRemoteDesktop();
    PortalRemoteDesktop(const PortalRemoteDesktop&) = delete;
    PortalRemoteDesktop& operator=(const PortalRemoteDesktop&) = delete;

    // Presses the keys of the evdev codes `held` (modifiers) in order, presses and releases `key`, and
    // lets go of `held` in reverse. Blocks while the portal asks for consent: not on the main thread.
    // Consent declined, the error says what to allow, and the next press asks again.
    Result<void> press(const std::vector<std::uint32_t>& held, std::uint32_t key);

    bool started() const;

    struct State;

  private:
    explicit PortalRemoteDesktop(std::unique_ptr<State> state);
    Result<void> start();
    Result<void> open_session();
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
