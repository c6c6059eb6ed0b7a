#include "commands/text/markdown_links.h"

#include <re2/re2.h>

namespace wordlark {

std::string flatten_markdown_links(const std::string& text) {
    static const RE2 link(R"(\[(.+?)\]\((.+?)\))");
    std::string out = text;
    RE2::GlobalReplace(&out, link, R"(\1: \2)");
    return out;
}

} // namespace wordlark
