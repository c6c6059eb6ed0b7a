#pragma once

#include <string>
#include <string_view>

namespace wordlark {

// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// The text without Unicode white space at either end. Expects valid UTF-8.
std::string trim_white_space(std::string_view text);

// At most `max_bytes` bytes of the text, cut before a character that would not fit whole.
std::string utf8_head(std::string_view text, std::size_t max_bytes);

} // namespace wordlark
