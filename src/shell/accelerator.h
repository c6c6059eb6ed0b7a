#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace wordlark {

// The shortcut facility's accelerator texts, such as "CmdOrCtrl+Shift+Space": modifiers joined by "+",
// the key last; names are read without regard to case. The names come from config/hotkey_keys.json,
// which the page's recorder reads too.
enum AcceleratorModifier : unsigned {
    kModControl = 1u << 0,
    kModShift = 1u << 1,
    kModAlt = 1u << 2,
    kModSuper = 1u << 3,
    kModAltGr = 1u << 4,
};

struct Accelerator {
    unsigned modifiers = 0; // AcceleratorModifier bits
    std::string key;        // the key's name in the table: "Space", "A", "1", "Minus", "F5", ...
    // The XKB name of the key's place on the keyboard ("SPCE", "AC01", "AE01"): hotkeys name physical
    // keys, as the recorder sees them, so the grab does not depend on the layout's symbols.
    std::string xkb_key;

    bool operator==(const Accelerator&) const = default;
};

// Reads an accelerator text; the error names the part that could not be read.
Result<Accelerator> parse_accelerator(std::string_view text);

} // namespace wordlark
