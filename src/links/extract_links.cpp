#include "links/extract_links.h"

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

std::string clean_url(std::string_view group) {
    std::string_view url = trim_white_space(group);
    while (!url.empty() && std::string_view(")}].,;:!?").find(url.back()) != std::string_view::npos)
        url.remove_suffix(1);
    std::string_view scheme = url.starts_with("http") ? "" : "https://";
    std::string clean;
    clean.reserve(scheme.size() + url.size());
    return clean.append(scheme).append(url);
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
LinkEntry paren_entry(std::string_view matched) {
    std::size_t open = matched.find('(');
    std::string_view address = matched.substr(open + 1, matched.size() - open - 2);
    return {matched, std::string(trim_white_space(matched.substr(0, open))), clean_url(address)};
}

std::string last_words(std::string_view label) {
    auto words = split_white_space(label);
    if (words.size() <= max_label_words)
        return std::string(label);
    std::string joined;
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

std::vector<LinkEntry> find_link_entries(std::string_view text) {
    std::vector<ColonPair> colon_pairs;
    ColonPairScanner scanner(text);
    for (std::size_t pos = 0; pos < text.size();) {
        auto pair = scanner.next(pos);
        if (!pair)
            break;
        colon_pairs.push_back(*pair);
        pos = std::size_t(pair->matched.data() + pair->matched.size() - text.data());
    }
    auto parens = paren_matches(text);

    std::vector<LinkEntry> entries;
    entries.reserve(colon_pairs.size() + parens.size());
    for (const auto& pair : colon_pairs)
        entries.push_back({pair.matched, last_words(trim_white_space(pair.label)), clean_url(pair.address)});
    // A colon match ends in its address, which excludes ')', and a parenthesis match ends with ')': only
    // parenthesis matches can repeat the text of a pair before them.
    DistinctTexts seen(parens.size());
    for (auto matched : parens)
        if (seen.add(matched).second)
            entries.push_back(paren_entry(matched));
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

    // The text around the links is escaped in the HTML, and an anchor is never searched again, so that a
    // pair never lands inside another's markup.
    std::vector<std::string_view> needles;
    std::vector<ReplacePass> plain_passes;
    needles.reserve(entries.size());
    plain_passes.reserve(entries.size());
    for (const auto& entry : entries) {
        needles.push_back(entry.matched);
        std::string plain;
        plain.reserve(entry.label.size() + entry.url.size() + 3);
        plain.append(entry.label).append(" (").append(entry.url).append(")");
        plain_passes.push_back({entry.matched, std::move(plain)});
    }
    std::string copy;
    copy.reserve(text.size() + text.size() / 4);
    std::size_t done = 0;
    const PassNeedles found(text, needles);
    for (const auto& piece : opaque_replacements(text, found)) {
        const LinkEntry& entry = entries[piece.pass];
        append_escaped(copy, text.substr(done, piece.first - done), false);
        copy += "<a href=\"";
        append_escaped(copy, entry.url, true);
        copy += "\">";
        append_escaped(copy, entry.label, false);
        copy += "</a>";
        done = piece.end;
    }
    append_escaped(copy, text.substr(done), false);
    nlohmann::json reply;
    reply["html"] = html_document(copy);
    reply["result"] = ReplacedCopy(text, plain_passes, true, found).str();
    return reply;
}

} // namespace wordlark
