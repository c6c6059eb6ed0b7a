#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wordlark {

// The Unicode White_Space characters, as UTF-8 text.
bool is_white_space(char32_t c);
// The text without White_Space at either end.
std::string_view trim_white_space(std::string_view text);
// The pieces between runs of White_Space, without empty ones.
std::vector<std::string_view> split_white_space(std::string_view text);
// The same into `words`, which keeps its room from one call to the next.
void split_white_space(std::string_view text, std::vector<std::string_view>& words);

} // namespace wordlark
