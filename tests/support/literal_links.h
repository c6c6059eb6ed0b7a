#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "links/extract_links.h"

namespace wordlark::testing {

// extract_links as its definition reads, step by step, with nothing made faster: the judge of the
// command in the tests and its anchor in the benchmark.
class LiteralLinks {
  public:
    LiteralLinks();
    ~LiteralLinks();

    // Both patterns run whole by RE2 (slow on long prose: the colon pattern's counted label keeps RE2 off
    // its DFA).
    LinkEntries entries(std::string_view text) const;
    // One replace-all pass per entry over the whole of each copy. In the HTML copy an anchor is a unit
    // that later passes do not search, and the text around the anchors is escaped.
    nlohmann::json reply(std::string_view text, const LinkEntries& entries) const;

  private:
    std::unique_ptr<const re2::RE2> m_colon, m_paren;
};

} // namespace wordlark::testing
