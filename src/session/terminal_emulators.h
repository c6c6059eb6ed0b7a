#pragma once

// Terminal emulators by the WM_CLASS of their windows. In them Control+C interrupts the program that
// runs there, so the selection road never types a copy key into one and pastes with Shift+Insert. The
// program and its desktop stand-ins share this one list.
#include <string_view>

namespace wordlark {

// Whether a WM_CLASS class or instance name (any letter case) belongs to a terminal emulator.
bool is_terminal_emulator(std::string_view wm_class_name);

} // namespace wordlark
