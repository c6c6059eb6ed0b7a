#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace wordlark {

enum class ShortcutState { Pressed, Released };

// A shortcut in the desktop's own settings that runs a launch of ours, where the desktop grabs no key for
// programs but keeps shortcuts of the user's (GNOME's custom shortcuts).
struct DesktopShortcut {
    std::string desktop; // "GNOME"
    bool bound = false;  // written in the desktop's settings
    std::string binding; // as the desktop writes it, when bound
    std::string command; // what it runs, when bound
};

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

    // Where the hotkey is a desktop shortcut of the user's: whether ours is written. None where the
    // desktop offers no such thing. While it is written, register_global_shortcut rewrites its keys.
    virtual std::optional<DesktopShortcut> desktop_shortcut() { return std::nullopt; }
    // Writes the desktop shortcut: `accelerator` runs this program with `launch_switch`. Only on the
    // user's word: it changes the desktop's settings.
    virtual Result<DesktopShortcut> bind_desktop_shortcut(const std::string& /*accelerator*/,
                                                          const std::string& /*launch_switch*/) {
        return make_error("this desktop keeps no shortcuts of ours");
    }
    // Takes the desktop shortcut out of the desktop's settings.
    virtual Result<DesktopShortcut> remove_desktop_shortcut() {
        return make_error("this desktop keeps no shortcuts of ours");
    }
};

} // namespace wordlark
