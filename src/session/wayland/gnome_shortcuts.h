#pragma once

#include <memory>

#include "shell/shortcuts.h"

namespace wordlark::wayland {

// The hotkey on a GNOME without the portal's GlobalShortcuts: a custom shortcut of GNOME's that runs this
// program's toggle launch, written and removed only when the user asks (bind_desktop_shortcut). While it
// is written, a registered hotkey rewrites its keys; without it, registering tells what to do.
std::shared_ptr<Shortcuts> make_gnome_shortcuts();

} // namespace wordlark::wayland
