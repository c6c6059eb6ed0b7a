#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_handle.h"

namespace wordlark {

// One labelled address found in a text: the text it was found as, and what it becomes.
struct LinkEntry {
    std::string_view matched; // a piece of the searched text
    std::string label;
    std::string url;
};

// The pairs of the colon pattern ("Label: URL"), then those of the parenthesis pattern ("Label (URL)")
// whose text differs from every pair before them.
std::vector<LinkEntry> find_link_entries(std::string_view text);

// The next line of `rest` that is not empty once trimmed, trimmed; `rest` moves past it.
std::optional<std::string_view> next_nonempty_line(std::string_view& rest);

// ExtractLinksResult: {html, result} with every pair embedded, or {error, result: ""} when none is found.
nlohmann::json extract_links_result(std::string_view text);

// IPC command extract_links.
nlohmann::json extract_links(const AppHandle& app, std::string text);

} // namespace wordlark
