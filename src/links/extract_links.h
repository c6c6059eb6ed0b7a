#pragma once

#include <deque>
#include <memory>
#include <memory_resource>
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
    std::string_view plain;   // "label (url)"
    std::size_t label_size;

    std::string_view label() const { return plain.substr(0, label_size); }
    std::string_view url() const { return plain.substr(label_size + 2, plain.size() - label_size - 3); }
};

// Entries in the order found, each with its plain form kept in a few large blocks rather than in one
// allocation an entry, and in a deque, which grows without copying what it holds. Moving the entries
// moves neither.
class LinkEntries {
  public:
    // An entry whose address is `scheme` followed by `url`.
    void add(std::string_view matched, std::string_view label, std::string_view scheme, std::string_view url);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const LinkEntry& operator[](std::size_t i) const { return m_entries[i]; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

  private:
    std::deque<LinkEntry> m_entries;
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_texts =
        std::make_unique<std::pmr::monotonic_buffer_resource>();
};

// The matches of the colon pattern ("Label: URL"), then those of the parenthesis pattern ("Label (URL)")
// whose text differs from every pair before them.
LinkEntries find_link_entries(std::string_view text);

// The next line of `rest` that is not empty once trimmed, trimmed; `rest` moves past it.
std::optional<std::string_view> next_nonempty_line(std::string_view& rest);

// ExtractLinksResult: {html, result} with every pair embedded, or {error, result: ""} when none is found.
nlohmann::json extract_links_result(std::string_view text);

} // namespace wordlark
