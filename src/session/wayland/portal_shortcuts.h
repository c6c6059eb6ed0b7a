#pragma once

#include <memory>

#include "shell/main_thread.h"
#include "base/result.h"
#include "shell/shortcuts.h"

namespace wordlark::wayland {

// The global-shortcut facility over the desktop portal's GlobalShortcuts, for a Wayland desktop that
// has it (KDE Plasma). Create on the main thread; handlers run there. A registration waits for the
// portal's answer (KDE gives it at once). An Error when the portal lacks the interface.
Result<std::shared_ptr<Shortcuts>> make_portal_shortcuts(std::shared_ptr<MainThread> main);

} // namespace wordlark::wayland
