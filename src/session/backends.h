#pragma once

// The session backends, each in its folder beside this header. find_desktop_session asks them in turn.
#include <memory>

#include "session/session.h"

namespace wordlark {

// nullptr when the display is not an X11 one.
std::unique_ptr<DesktopSession> open_x11_session(std::shared_ptr<MainThread> main);
// nullptr when the display is not a Wayland one.
std::unique_ptr<DesktopSession> open_wayland_session(std::shared_ptr<MainThread> main);
// A display no backend knows: GTK's own window handling, no global key, no permission to read or type.
std::unique_ptr<DesktopSession> make_fallback_session();

} // namespace wordlark
