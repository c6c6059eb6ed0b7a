#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/wayland/wayland_connection.h"

struct xkb_context;
struct xkb_keymap;

namespace wordlark::wayland {

// The keysym name of an accelerator's key, as shortcut settings write it: "Space" gives "space", "F5"
// "F5"; a name XKB does not know stays as it is.
std::string keysym_name(const std::string& key);

// The keymap keys are typed with: the one the compositor gives its clients for the seat's keyboard,
// else the one XKB's defaults (XKB_DEFAULT_LAYOUT and the like) describe.
class Keymap {
  public:
    static Result<std::unique_ptr<Keymap>> of_seat(Connection& connection);
    ~Keymap();
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    // The evdev code of the first key whose first level gives the keysym named `key` ("c", "Insert").
    Result<std::uint32_t> evdev_code(const std::string& key) const;
    // The mask bit of a modifier: "Control", "Shift", "Alt", "Super".
    Result<std::uint32_t> modifier_mask(const std::string& modifier) const;
    // The evdev code of the left key of a modifier.
    Result<std::uint32_t> modifier_code(const std::string& modifier) const;
    // Those of several, in order.
    Result<std::vector<std::uint32_t>> modifier_codes(const std::vector<std::string>& modifiers) const;

    // The keymap in XKB's text form, as compositors take it.
    std::string text() const;
    // "the seat's keyboard" or "the XKB defaults".
    const std::string& origin() const { return m_origin; }

  private:
    Keymap() = default;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    std::string m_origin;
};

} // namespace wordlark::wayland
