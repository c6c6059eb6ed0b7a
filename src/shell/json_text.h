#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wordlark {

// Deeper JSON is refused where the program reads it from a file: writing and copying a value recurse
// once per level, and a value nested millions deep would exhaust the stack.
inline constexpr std::size_t kMaxJsonNesting = 512;

// Whether any array or object in the text is nested more than `limit` levels deep.
bool json_nested_deeper_than(std::string_view text, std::size_t limit);

// The layout of the files the program writes: two spaces of indent, no line feed at the end. Invalid
// UTF-8 in a text becomes U+FFFD rather than failing the whole file.
std::string pretty_json_text(const nlohmann::json& value);

// The JSON reader's message for a text it refused, without the text it stopped at (which may be long, or a
// secret).
std::string json_reader_message(const nlohmann::json::exception& error);

} // namespace wordlark
