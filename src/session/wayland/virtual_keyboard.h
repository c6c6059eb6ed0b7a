#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/wayland/keymap.h"
#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

// Key presses through the virtual-keyboard protocol, with the keymap the seat's keyboard uses: a keymap
// made up for the keys sent would make the receiving toolkit read its shortcuts in that keymap (GTK then
// ignores Control+C).
class VirtualKeyboard {
  public:
    // An Error when the compositor offers no virtual keyboard or no keymap can be had.
    static Result<std::unique_ptr<VirtualKeyboard>> create(Connection& connection);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Presses and releases the key of the keysym `key` ("c", "Insert") while the modifiers ("Control",
    // "Shift", "Alt", "Super") are held, on whichever window has the keyboard focus.
    Result<void> press(const std::vector<std::string>& modifiers, const std::string& key);

    // Where the keymap came from: "the seat's keyboard" or "the XKB defaults".
    const std::string& keymap_origin() const;

    struct State;

  private:
    VirtualKeyboard(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
