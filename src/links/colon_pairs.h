#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wordlark {

// One match of the colon pattern ("Label: URL"): the matched text, the label as the pattern's group 1
// (in quotes) or group 2 (unquoted) took it, and the address (group 3). All are pieces of the text.
struct ColonPair {
    std::string_view matched;
    std::string_view label;
    std::string_view address;
};

// Finds the matches of the colon pattern with the results a backtracking engine gives it.
//
// Run as one regex, the pattern's counted label `[\w\s]{1,60}?` makes RE2's DFA build a state for nearly
// every arrangement of word starts in the last 60 characters; on ordinary prose it runs out of memory and
// falls back to the NFA at about 0.1 MB/s. The label needs no regex, though: its characters exclude ':'
// and '"', so an unquoted label must run exactly to the first character outside [\w\s], which must be the
// colon, and a quoted label exactly to the next '"'. This scanner checks those bounds directly and leaves
// the address to RE2, anchored after the colon and its white space (which the address cannot begin
// with, so `\s*` never gives any back). Each byte is looked at a bounded number of times.
class ColonPairScanner {
  public:
    explicit ColonPairScanner(std::string_view text) : m_text(text) {}

    // The leftmost match that starts at `pos` or later.
    std::optional<ColonPair> next(std::size_t pos);

  private:
    std::optional<ColonPair> quoted_at(std::size_t quote);
    // The address after the colon at `colon`, or none; remembered for the last colon asked about.
    std::optional<std::string_view> address_after(std::size_t colon);

    std::string_view m_text;
    std::size_t m_asked_colon = std::string_view::npos;
    std::optional<std::string_view> m_address;
};

// The address part of both link patterns, as RE2 runs it.
inline constexpr std::string_view link_address_pattern =
    R"re(((?:https?://)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:/[^\s)}\]"',;]*)?))re";

} // namespace wordlark
