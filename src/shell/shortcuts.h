#pragma once

#include <functional>
#include <string>

#include "base/result.h"

namespace wordlark {

enum class ShortcutState { Pressed, Released };

// How the hotkey reaches the program: its own grab of the keys (X11), the desktop portal's global
// shortcut, or a shortcut of the desktop's own settings that runs `wordlark --toggle` (the program
// registers nothing).
enum class HotkeyRoad { KeyGrab, Portal, DesktopShortcut };

// System-wide key combinations. The handler runs on the main thread. Safe from any thread.
class Shortcuts {
  public:
    virtual ~Shortcuts() = default;
    virtual Result<void> unregister_all() = 0;
    // Parses an accelerator such as "CmdOrCtrl+Shift+Space", grabs it and then lets go of the shortcut
    // registered before, which it replaces. On failure the previous shortcut stays registered and the
    // error names what failed.
    virtual Result<void> register_global_shortcut(const std::string& accelerator,
                                                  std::function<void(ShortcutState)> handler) = 0;
    virtual HotkeyRoad road() const = 0;
};

} // namespace wordlark
