#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

// GNOME's custom keyboard shortcuts (Settings → Keyboard → Custom Shortcuts), which its settings daemon
// keeps in GSettings and runs. Where GNOME gives programs no global key, one of them, under a path of our
// own, runs the program's toggle launch. Safe from any thread.
struct GnomeCustomShortcut {
    std::string binding; // GNOME's form: "<Control><Shift>space"
    std::string command; // a command line, run without a shell
    bool operator==(const GnomeCustomShortcut&) const = default;
};

// The binding of an accelerator in GNOME's form.
std::string gnome_binding(const Accelerator& accelerator);

// Whether this system keeps GNOME's custom shortcuts (its settings daemon's schemas are installed).
bool gnome_custom_shortcuts_available();

// Ours, when it is in GNOME's list.
std::optional<GnomeCustomShortcut> read_gnome_custom_shortcut();

// Writes ours and puts it in GNOME's list, which keeps every other shortcut as it was.
Result<void> write_gnome_custom_shortcut(const GnomeCustomShortcut& shortcut);

// Takes ours out of the list and forgets its keys; nothing when there is none.
Result<void> remove_gnome_custom_shortcut();

} // namespace wordlark::wayland
