#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "unicode_word_ranges.h"

namespace wordlark {

// Our link patterns are written in the usual Unicode-aware syntax, where \w and \s cover every script.
// RE2's own \w and \s are ASCII only, so patterns go through unicode_pattern() before RE2 sees them.
// Word characters: Alphabetic (letters, letter numbers and the like), marks, decimal digits, connector
// punctuation and the two joiners, written out as ranges when the program is built, since RE2 has no
// Alphabetic property.
inline constexpr std::string_view word_class_items = unicode_word_ranges;
// White space: the separators and the ASCII controls tab to carriage return, and NEXT LINE.
inline constexpr std::string_view space_class_items = R"(\p{Z}\t\n\x0B\f\r\x{85})";

// The pattern with every \w and \s written out as the classes above, inside brackets as well as outside.
std::string unicode_pattern(std::string_view pattern);

// The character that starts at byte `pos` and its length in bytes. A byte that does not start a valid
// UTF-8 sequence counts as one character U+FFFD.
std::pair<char32_t, std::size_t> decode_utf8_at(std::string_view text, std::size_t pos);
// The same, with ASCII read without a call: most text is ASCII, and the scanners read every character.
inline std::pair<char32_t, std::size_t> char_at(std::string_view text, std::size_t pos) {
    auto byte = static_cast<unsigned char>(text[pos]);
    return byte < 0x80 ? std::pair<char32_t, std::size_t>{byte, 1} : decode_utf8_at(text, pos);
}

// Whether a character belongs to the classes above, for code that scans text without a regex.
bool is_word_char(char32_t c);
bool is_space_char(char32_t c);

} // namespace wordlark
