#pragma once

#include <string>

namespace wordlark {

// Every markdown link "[label](address)" written as "label: address", left to right. A label or address
// is never empty and never crosses a line feed. Linear in the length of the text.
std::string flatten_markdown_links(const std::string& text);

} // namespace wordlark
