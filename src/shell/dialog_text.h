#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wordlark {

// The most characters a message box shows. Laying out a text takes time in proportion to its length on
// the main thread, and a box of megabytes would hold the windows, the hotkey and every reply for seconds;
// nobody reads that much in a box anyway.
inline constexpr std::size_t kDialogTextCharacters = 2000;

// The text a message box shows: the whole text when it is short enough, otherwise its first
// kDialogTextCharacters characters (cut between two UTF-8 sequences) and "…".
std::string dialog_text(std::string_view text);

} // namespace wordlark
