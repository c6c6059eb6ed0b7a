#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

// Types key combinations into whichever window has the keyboard focus.
class KeyTyper {
  public:
    virtual ~KeyTyper() = default;
    // Presses and releases the key of the keysym `key` ("c", "Insert") while the modifiers ("Control",
    // "Shift", "Alt", "Super") are held. May wait for the user's consent: not on the main thread.
    virtual Result<void> press(const std::vector<std::string>& modifiers, const std::string& key) = 0;
    // How the keys go, for the log: "virtual keyboard, keymap of the seat's keyboard", ...
    virtual std::string way() const = 0;
};

// wlroots' virtual keyboard where offered, else the desktop portal's RemoteDesktop (one session, kept
// while the typer lives); an Error naming both when neither is there. Both type with the keymap of the
// seat's keyboard. Use the typer and its connection from one thread.
Result<std::unique_ptr<KeyTyper>> open_key_typer(Connection& connection);

} // namespace wordlark::wayland
