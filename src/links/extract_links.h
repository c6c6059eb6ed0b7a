#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace re2 {
class RE2;
}

namespace wordlark {

// The two patterns, in the usual Unicode-aware syntax.
inline constexpr std::string_view colon_link_pattern =
    R"re((?:[""]([^""]{1,60})[""]|([A-Za-z](?:[\w\s]{1,60}?))):\s*((?:https?://)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:/[^\s)}\]"',;]*)?))re";
inline constexpr std::string_view paren_link_pattern =
    R"re(([A-Za-z][\w\s]+?)\s*\(((?:https?://)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:/[^\s)}\]"',;]*)?)\))re";

// A pattern compiled for RE2, with its \w and \s made Unicode-aware.
std::unique_ptr<const re2::RE2> compile_link_pattern(std::string_view pattern);

// One labelled address found in a text: the text it was found as, and what it becomes.
struct LinkEntry {
    std::string_view matched; // a piece of the searched text
    std::string label;
    std::string url;
};

// The matches of the colon pattern ("Label: URL"), then those of the parenthesis pattern ("Label (URL)")
// whose text differs from every pair before them.
std::vector<LinkEntry> find_link_entries(std::string_view text);

// The next line of `rest` that is not empty once trimmed, trimmed; `rest` moves past it.
std::optional<std::string_view> next_nonempty_line(std::string_view& rest);

// ExtractLinksResult: {html, result} with every pair embedded, or {error, result: ""} when none is found.
nlohmann::json extract_links_result(std::string_view text);

} // namespace wordlark
