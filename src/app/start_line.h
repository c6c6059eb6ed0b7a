#pragma once

#include <string>

namespace wordlark {

// An accelerator text as the user would press it: "CmdOrCtrl+Shift+Space" is "Ctrl+Shift+Space", "Alt+k"
// is "Alt+K", "Cmd+K" is "Super+K"; a text that does not parse is given back as it is.
std::string hotkey_as_typed(const std::string& accelerator);

// The one line that tells someone who started the program from a terminal that it runs and how to reach it.
std::string start_line(const std::string& hotkey, bool registered);

// Prints the start line when standard error is a terminal; started otherwise, the program says nothing.
void print_start_line(const std::string& hotkey, bool registered);

} // namespace wordlark
