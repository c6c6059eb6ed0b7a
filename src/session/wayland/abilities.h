#pragma once

#include <string>
#include <vector>

#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

// What the road from a selection to a paste can use on this Wayland desktop.
struct Abilities {
    bool reads_selection = false;  // data-control
    bool types_keys = false;       // a virtual keyboard, or the desktop portal's RemoteDesktop keyboard
    bool lists_windows = false;    // foreign toplevels, or KWin's window list
    bool global_shortcuts = false; // the desktop portal's GlobalShortcuts
    // One line for each thing missing, as the error view tells the user.
    std::vector<std::string> missing;
};

// Asks the compositor (its globals) and the desktop portal (the session bus).
Abilities wayland_abilities(const Connection& connection);

} // namespace wordlark::wayland
