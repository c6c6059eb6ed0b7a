#include "commands/utils/extract_links.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include <re2/re2.h>

#include "commands/utils/colon_pairs.h"
#include "commands/utils/unicode_classes.h"
#include "commands/utils/white_space.h"

namespace wordlark {

namespace {

constexpr std::string_view no_links_error =
    R"re(No labeled URLs found. Please use format: "Label: URL" or "Label (URL)")re";

constexpr std::size_t max_label_words = 6;

const RE2& paren_regex() {
    static const auto regex = compile_link_pattern(paren_link_pattern);
    return *regex;
}

std::string_view piece(re2::StringPiece group) { return {group.data(), group.size()}; }

// Calls `found` with the groups of every match, leftmost-first, each scan starting where the last ended.
template <std::size_t Groups>
void for_each_match(const RE2& regex, std::string_view text,
                    const std::function<void(const re2::StringPiece (&)[Groups])>& found) {
    re2::StringPiece input(text.data(), text.size());
    re2::StringPiece groups[Groups];
    std::size_t pos = 0;
    while (pos < text.size() && regex.Match(input, pos, text.size(), RE2::UNANCHORED, groups, Groups)) {
        found(groups);
        pos = static_cast<std::size_t>(groups[0].data() + groups[0].size() - text.data());
    }
}

std::string clean_url(std::string_view group) {
    std::string_view url = trim_white_space(group);
    while (!url.empty() && std::string_view(")}].,;:!?").find(url.back()) != std::string_view::npos)
        url.remove_suffix(1);
    if (url.starts_with("http"))
        return std::string(url);
    return "https://" + std::string(url);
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

class Finder {
  public:
    explicit Finder(std::string_view needle) : m_needle(needle), m_searcher(needle.begin(), needle.end()) {}

    std::size_t find(std::string_view haystack, std::size_t from) const {
        auto it = std::search(haystack.begin() + from, haystack.end(), m_searcher);
        return it == haystack.end() ? std::string_view::npos : std::size_t(it - haystack.begin());
    }
    std::size_t size() const { return m_needle.size(); }

  private:
    std::string_view m_needle;
    std::boyer_moore_horspool_searcher<std::string_view::const_iterator> m_searcher;
};

// Replaces every occurrence, left to right without overlap; the replacement is not searched again.
// `scratch` is the other half of a double buffer, so that a long text is not allocated anew per entry.
bool replace_all(std::string& text, std::string& scratch, const Finder& finder,
                 std::string_view replacement) {
    std::size_t at = finder.find(text, 0);
    if (at == std::string_view::npos)
        return false;
    scratch.clear();
    std::size_t done = 0;
    while (at != std::string_view::npos) {
        scratch.append(text, done, at - done);
        scratch += replacement;
        done = at + finder.size();
        at = finder.find(text, done);
    }
    scratch.append(text, done);
    text.swap(scratch);
    return true;
}

// The length of the longest suffix of `a` that is also a prefix of `b` (KMP's failure function).
std::size_t suffix_prefix_overlap(std::string_view a, std::string_view b) {
    std::string joined = std::string(b) + '\0' + std::string(a);
    std::vector<std::size_t> border(joined.size(), 0);
    for (std::size_t i = 1; i < joined.size(); ++i) {
        std::size_t k = border[i - 1];
        while (k > 0 && joined[i] != joined[k])
            k = border[k - 1];
        border[i] = k + (joined[i] == joined[k] ? 1 : 0);
    }
    return border.back();
}

// Whether `needle` could occur in a text at a place that overlaps an occurrence of `piece`.
bool can_overlap(std::string_view needle, std::string_view piece) {
    return piece.find(needle) != std::string_view::npos || needle.find(piece) != std::string_view::npos ||
           suffix_prefix_overlap(needle, piece) > 0 || suffix_prefix_overlap(piece, needle) > 0;
}

// The plain copy: every entry in turn replaces every occurrence of its matched text with its plain form.
// That is one pass over the text per entry. An entry whose matched text an earlier entry has already
// replaced can only find it again where a plain form written since then formed it anew; when no such
// form can overlap the matched text at all, the pass would change nothing and is left out. This keeps a
// text that repeats one pair a thousand times from taking a thousand passes.
std::string replace_in_plain(std::string_view text, const std::vector<LinkEntry>& entries) {
    std::string plain(text), scratch;
    std::unordered_map<std::string_view, std::size_t> last_pass; // matched text -> entry index
    std::vector<std::pair<std::size_t, std::string>> written;    // entries that changed the copy
    std::unordered_map<std::string, bool> overlap_known;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        std::string form = entry.label + " (" + entry.url + ")";
        bool needed = true;
        if (auto last = last_pass.find(entry.matched); last != last_pass.end()) {
            needed = false;
            auto since = std::lower_bound(written.begin(), written.end(), last->second,
                                          [](const auto& w, std::size_t index) { return w.first < index; });
            for (auto it = since; it != written.end() && !needed; ++it) {
                std::string key = std::string(entry.matched) + '\0' + it->second;
                auto known = overlap_known.find(key);
                if (known == overlap_known.end())
                    known = overlap_known.emplace(key, can_overlap(entry.matched, it->second)).first;
                needed = known->second;
            }
        }
        last_pass[entry.matched] = i;
        if (needed && replace_all(plain, scratch, Finder(entry.matched), form))
            written.emplace_back(i, std::move(form));
    }
    return plain;
}

void append_escaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
}

// The HTML copy: pieces of the input text and the anchors that replaced matched texts. Anchors are not
// searched by later entries, so a pair never lands inside another's markup, and the text around them is
// escaped when the copy is written out.
struct HtmlPiece {
    std::string_view text; // when not an anchor
    const LinkEntry* anchor = nullptr;
};

std::vector<HtmlPiece> replace_in_html(const std::vector<HtmlPiece>& pieces, const LinkEntry& entry,
                                       const Finder& finder) {
    std::vector<HtmlPiece> out;
    out.reserve(pieces.size() + 2);
    for (const auto& piece : pieces) {
        if (piece.anchor) {
            out.push_back(piece);
            continue;
        }
        std::size_t done = 0;
        for (std::size_t at = finder.find(piece.text, 0); at != std::string_view::npos;
             at = finder.find(piece.text, done)) {
            if (at > done)
                out.push_back({piece.text.substr(done, at - done)});
            out.push_back({{}, &entry});
            done = at + finder.size();
        }
        if (done < piece.text.size())
            out.push_back({piece.text.substr(done)});
    }
    return out;
}

std::string write_html(const std::vector<HtmlPiece>& pieces) {
    std::string out;
    for (const auto& piece : pieces) {
        if (!piece.anchor) {
            append_escaped(out, piece.text, false);
            continue;
        }
        out += "<a href=\"";
        append_escaped(out, piece.anchor->url, true);
        out += "\">";
        append_escaped(out, piece.anchor->label, false);
        out += "</a>";
    }
    return out;
}

std::string html_document(std::string_view copy) {
    std::string body;
    std::string_view rest = copy;
    while (auto line = next_nonempty_line(rest)) {
        if (!body.empty())
            body += "<br>\n";
        body += *line;
    }
    return "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n<body>\n" + body +
           "\n</body>\n</html>";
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
    std::vector<LinkEntry> entries;
    ColonPairScanner colon_pairs(text);
    for (std::size_t pos = 0; pos < text.size();) {
        auto pair = colon_pairs.next(pos);
        if (!pair)
            break;
        entries.push_back(
            {pair->matched, last_words(trim_white_space(pair->label)), clean_url(pair->address)});
        pos = std::size_t(pair->matched.data() + pair->matched.size() - text.data());
    }
    std::unordered_set<std::string_view> seen;
    for (const auto& entry : entries)
        seen.insert(entry.matched);
    for_each_match<3>(paren_regex(), text, [&](const re2::StringPiece(&g)[3]) {
        if (!seen.insert(piece(g[0])).second)
            return;
        entries.push_back({piece(g[0]), std::string(trim_white_space(piece(g[1]))), clean_url(piece(g[2]))});
    });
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

    // In the HTML copy an anchor is never searched again, so a matched text that an earlier entry has
    // replaced cannot occur any more.
    std::vector<HtmlPiece> html{{text}};
    std::unordered_set<std::string_view> replaced;
    for (const auto& entry : entries)
        if (replaced.insert(entry.matched).second)
            html = replace_in_html(html, entry, Finder(entry.matched));
    return {{"html", html_document(write_html(html))}, {"result", replace_in_plain(text, entries)}};
}

nlohmann::json extract_links(const AppHandle&, std::string text) { return extract_links_result(text); }

} // namespace wordlark
