#pragma once

#include <string>
#include <string_view>

#include "shell/result.h"

namespace wordlark {

// The shortcut facility's accelerator texts, such as "CmdOrCtrl+Shift+Space": modifiers joined by "+",
// the key last; names are read without regard to case.
enum AcceleratorModifier : unsigned {
    kModControl = 1u << 0,
    kModShift = 1u << 1,
    kModAlt = 1u << 2,
    kModSuper = 1u << 3,
    kModAltGr = 1u << 4,
};

struct Accelerator {
    unsigned modifiers = 0; // AcceleratorModifier bits
    std::string keysym;     // the key's X keysym name: "space", "a", "F5", "Page_Up", "bracketleft", ...

    bool operator==(const Accelerator&) const = default;
};

// Reads an accelerator text; the error names the part that could not be read.
Result<Accelerator> parse_accelerator(std::string_view text);

} // namespace wordlark
