#include "support/literal_links.h"

#include <algorithm>

#include <re2/re2.h>

#include "links/white_space.h"

namespace wordlark::testing {

namespace {

std::string url(std::string_view group) {
    std::string_view u = trim_white_space(group);
    while (!u.empty() && std::string_view(")}].,;:!?").find(u.back()) != std::string_view::npos)
        u.remove_suffix(1);
    return u.starts_with("http") ? std::string(u) : "https://" + std::string(u);
}

std::string escaped(std::string_view text, bool attribute) {
    std::string out;
    for (char c : text)
        out += c == '&'                ? "&amp;"
               : c == '<'              ? "&lt;"
               : c == '>'              ? "&gt;"
               : attribute && c == '"' ? "&quot;"
                                       : std::string(1, c);
    return out;
}

std::string_view view(re2::StringPiece piece) { return {piece.data(), piece.size()}; }

} // namespace

LiteralLinks::LiteralLinks()
    : m_colon(compile_link_pattern(colon_link_pattern)), m_paren(compile_link_pattern(paren_link_pattern)) {}

LiteralLinks::~LiteralLinks() = default;

LinkEntries LiteralLinks::entries(std::string_view text) const {
    LinkEntries entries;
    re2::StringPiece input(text.data(), text.size()), g[4];
    for (std::size_t pos = 0;
         pos < text.size() && m_colon->Match(input, pos, text.size(), RE2::UNANCHORED, g, 4);
         pos = std::size_t(g[0].data() + g[0].size() - text.data())) {
        std::string label(trim_white_space(g[1].data() ? view(g[1]) : view(g[2])));
        auto words = split_white_space(label);
        if (words.size() >= 7) {
            std::string last;
            for (std::size_t i = words.size() - 6; i < words.size(); ++i)
                last += (last.empty() ? "" : " ") + std::string(words[i]);
            label = last;
        }
        entries.add(view(g[0]), label, "", url(view(g[3])));
    }
    for (std::size_t pos = 0;
         pos < text.size() && m_paren->Match(input, pos, text.size(), RE2::UNANCHORED, g, 3);
         pos = std::size_t(g[0].data() + g[0].size() - text.data())) {
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const auto& e) { return e.matched == view(g[0]); }))
            entries.add(view(g[0]), trim_white_space(view(g[1])), "", url(view(g[2])));
    }
    return entries;
}

nlohmann::json LiteralLinks::reply(std::string_view text, const LinkEntries& entries) const {
    if (entries.empty())
        return {{"error", R"re(No labeled URLs found. Please use format: "Label: URL" or "Label (URL)")re"},
                {"result", ""}};
    std::string plain(text);
    std::vector<std::pair<std::string, bool>> html{{std::string(text), false}}; // pieces; true: an anchor
    for (const auto& entry : entries) {
        std::string next;
        std::size_t done = 0;
        for (auto at = plain.find(entry.matched); at != std::string::npos;
             at = plain.find(entry.matched, done)) {
            next.append(plain, done, at - done);
            next.append(entry.label()).append(" (").append(entry.url()).append(")");
            done = at + entry.matched.size();
        }
        plain = next + plain.substr(done);

        std::vector<std::pair<std::string, bool>> pieces;
        for (auto& [piece, anchor] : html) {
            if (anchor || piece.find(entry.matched) == std::string::npos) {
                pieces.push_back({std::move(piece), anchor});
                continue;
            }
            done = 0;
            for (auto at = piece.find(entry.matched); at != std::string::npos;
                 at = piece.find(entry.matched, done)) {
                pieces.push_back({piece.substr(done, at - done), false});
                pieces.push_back({"<a href=\"" + escaped(entry.url(), true) + "\">" +
                                      escaped(entry.label(), false) + "</a>",
                                  true});
                done = at + entry.matched.size();
            }
            pieces.push_back({piece.substr(done), false});
        }
        html = std::move(pieces);
    }
    std::string copy, body;
    for (const auto& [piece, anchor] : html)
        copy += anchor ? piece : escaped(piece, false);
    std::string_view rest = copy;
    while (auto line = next_nonempty_line(rest))
        body += (body.empty() ? "" : "<br>\n") + std::string(*line);
    return {{"html", "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n<body>\n" + body +
                         "\n</body>\n</html>"},
            {"result", plain}};
}

} // namespace wordlark::testing
