#pragma once

#include <memory>

#include "session/wayland/toplevels.h"

namespace wordlark::wayland {

// The name the road uses where the compositor lists no windows (GNOME's mutter).
inline constexpr const char* kFocusedBefore = "(the window focused before the popup)";

// Where no window list is offered: the one window the road needs is the one that had the focus before
// the popup, and the compositor gives the focus back to it when the popup goes.
std::unique_ptr<Toplevels> make_focus_return();

} // namespace wordlark::wayland
