#pragma once

#include <memory>

#include "base/result.h"
#include "shell/shortcuts.h"

namespace wordlark::wayland {

// The global-shortcut facility over the desktop portal's GlobalShortcuts, for a Wayland desktop that
// has it (KDE Plasma). Handlers run on the main thread (the global default main context). A
// registration returns at once and is bound in the background; a portal that lacks the interface or
// refuses the trigger is reported on standard error.
std::shared_ptr<Shortcuts> make_portal_shortcuts();

} // namespace wordlark::wayland
