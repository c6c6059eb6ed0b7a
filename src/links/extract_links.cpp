#include "links/extract_links.h"

#include <algorithm>

#include <re2/re2.h>

#include "links/colon_pairs.h"
#include "links/distinct_texts.h"
#include "links/ordered_replacement.h"
#include "links/unicode_classes.h"
#include "links/white_space.h"

namespace wordlark {

namespace {

constexpr std::string_view no_links_error =
    R"re(No labeled URLs found. Please use format: "Label: URL" or "Label (URL)")re";

constexpr std::size_t max_label_words = 6;

const RE2& paren_regex() {
    static const auto regex = compile_link_pattern(paren_link_pattern);
    return *regex;
}

// The address of a group, and the scheme that goes before it.
std::pair<std::string_view, std::string_view> clean_url(std::string_view group) {
    std::string_view url = trim_white_space(group);
    while (!url.empty() && std::string_view(")}].,;:!?").find(url.back()) != std::string_view::npos)
        url.remove_suffix(1);
    return {url.starts_with("http") ? "" : "https://", url};
}

// The matches of the parenthesis pattern, leftmost-first, each scan starting where the last ended. Only the
// whole match is asked for: RE2 then stays on its DFA, where asking for the groups runs its submatch engine
// on every match, several times slower on a text dense with pairs.
std::vector<std::string_view> paren_matches(std::string_view text) {
    std::vector<std::string_view> matches;
    re2::StringPiece input(text.data(), text.size()), match;
    for (std::size_t pos = 0;
         pos < text.size() && paren_regex().Match(input, pos, text.size(), RE2::UNANCHORED, &match, 1);
         pos = std::size_t(match.data() + match.size() - text.data()))
        matches.emplace_back(match.data(), match.size());
    return matches;
}

// The groups of a parenthesis match follow from its text. [\w\s] and \s exclude '(', so the label and the
// white space after it run to the first '(', and the address from there to the closing ')'. The lazy
// label leaves the white space before '(' to \s*, which trimming drops anyway (\s is White_Space).
void add_paren_entry(LinkEntries& entries, std::string_view matched) {
    std::size_t open = matched.find('(');
    auto [scheme, url] = clean_url(matched.substr(open + 1, matched.size() - open - 2));
    entries.add(matched, trim_white_space(matched.substr(0, open)), scheme, url);
}

// The label itself, or its last words joined by blanks into `joined`.
std::string_view last_words(std::string_view label, std::vector<std::string_view>& words,
                            std::string& joined) {
    split_white_space(label, words);
    if (words.size() <= max_label_words)
        return label;
    for (auto it = words.end() - max_label_words; it != words.end(); ++it) {
        if (!joined.empty())
            joined += ' ';
        joined += *it;
    }
    return joined;
}

void append_escaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t done = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = attribute ? "&quot;" : "";
            break;
        default:
            break;
        }
        if (entity.empty())
            continue;
        out += text.substr(done, i - done);
        out += entity;
        done = i + 1;
    }
    out += text.substr(done);
}

// The text with its anchors in, the text around them escaped. An anchor is never searched again, so that a
// pair never lands inside another's markup.
std::string anchored_copy(std::string_view text, const LinkEntries& entries,
                          const std::vector<Replacement>& anchored) {
    std::size_t anchors_size = 0, replaced_size = 0;
    for (const auto& piece : anchored) {
        anchors_size += entries[piece.pass].plain.size() + 12;
        replaced_size += piece.end - piece.first;
    }
    std::string copy;
    copy.reserve(text.size() - replaced_size + anchors_size + text.size() / 16);
    std::size_t done = 0;
    for (const auto& piece : anchored) {
        const LinkEntry& entry = entries[piece.pass];
        append_escaped(copy, text.substr(done, piece.first - done), false);
        copy += "<a href=\"";
        append_escaped(copy, entry.url(), true);
        copy += "\">";
        append_escaped(copy, entry.label(), false);
        copy += "</a>";
        done = piece.end;
    }
    append_escaped(copy, text.substr(done), false);
    return copy;
}

std::string html_document(std::string_view copy) {
    std::string html = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n<body>\n";
    html.reserve(html.size() + copy.size() + copy.size() / 8 + 16);
    std::string_view rest = copy;
    bool first = true;
    while (auto line = next_nonempty_line(rest)) {
        if (!first)
            html += "<br>\n";
        first = false;
        html += *line;
    }
    html += "\n</body>\n</html>";
    return html;
}

} // namespace

std::unique_ptr<const RE2> compile_link_pattern(std::string_view pattern) {
    RE2::Options options;
    // The colon pattern as one regex (the tests judge the colon scanner by it) needs more than RE2's
    // default memory to compile.
    options.set_max_mem(std::int64_t{64} << 20);
    options.set_log_errors(false);
    return std::make_unique<const RE2>(unicode_pattern(pattern), options);
}

void LinkEntries::add(std::string_view matched, std::string_view label, std::string_view scheme,
                      std::string_view url) {
    std::size_t size = label.size() + 2 + scheme.size() + url.size() + 1;
    char* plain = static_cast<char*>(m_texts->allocate(size, 1));
    char* end = plain;
    for (std::string_view part : {label, std::string_view(" ("), scheme, url, std::string_view(")")})
        end = std::copy(part.begin(), part.end(), end);
    m_entries.push_back({matched, {plain, size}, label.size()});
}

LinkEntries find_link_entries(std::string_view text) {
    LinkEntries entries;
    ColonPairScanner scanner(text);
    std::vector<std::string_view> words;
    for (std::size_t pos = 0; pos < text.size();) {
        auto pair = scanner.next(pos);
        if (!pair)
            break;
        std::string joined;
        auto [scheme, url] = clean_url(pair->address);
        entries.add(pair->matched, last_words(trim_white_space(pair->label), words, joined), scheme, url);
        pos = std::size_t(pair->matched.data() + pair->matched.size() - text.data());
    }
    // A colon match ends in its address, which excludes ')', and a parenthesis match ends with ')': only
    // parenthesis matches can repeat the text of a pair before them.
    auto parens = paren_matches(text);
    DistinctTexts seen(parens.size());
    for (auto matched : parens)
        if (seen.add(matched).second)
            add_paren_entry(entries, matched);
    return entries;
}

std::optional<std::string_view> next_nonempty_line(std::string_view& rest) {
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = trim_white_space(line);
        if (!line.empty())
            return line;
    }
    return std::nullopt;
}

nlohmann::json extract_links_result(std::string_view text) {
    auto entries = find_link_entries(text);
    if (entries.empty())
        return {{"error", no_links_error}, {"result", ""}};

    // The plain result comes first, so that the needles and the passes are let go before the HTML's copies
    // are made, which then take their room rather than more.
    nlohmann::json reply;
    std::vector<Replacement> anchored;
    {
        std::vector<ReplacePass> plain_passes;
        plain_passes.reserve(entries.size());
        for (const auto& entry : entries)
            plain_passes.push_back({entry.matched, entry.plain});
        const PassNeedles found(text, plain_passes);
        anchored = opaque_replacements(text, found);
        reply["result"] = ReplacedCopy(text, plain_passes, true, found).str();
    }
    reply["html"] = html_document(anchored_copy(text, entries, anchored));
    return reply;
}

} // namespace wordlark
