#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include <re2/re2.h>

#include "commands/text/extract_links_command.h"
#include "links/colon_pairs.h"
#include "links/extract_links.h"
#include "links/ordered_replacement.h"
#include "links/unicode_classes.h"
#include "links/white_space.h"
#include "support/literal_links.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

const std::string no_links = R"re(No labeled URLs found. Please use format: "Label: URL" or "Label (URL)")re";

std::string document(const std::string& body) {
    return "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n<body>\n" + body +
           "\n</body>\n</html>";
}

struct LinkCase {
    std::string name;
    std::string input;
    std::string result;
    std::string body; // of the HTML document
};

} // namespace

TEST(ExtractLinks, TableOfCases) {
    const std::vector<LinkCase> cases = {
        {"period after a bare host with a path", "Docs: example.com/guide. Next",
         "Docs (https://example.com/guide) Next", R"(<a href="https://example.com/guide">Docs</a> Next)"},
        {"colon label of nine words keeps the last six",
         "one two three four five six seven eight nine: example.com",
         "four five six seven eight nine (https://example.com)",
         R"(<a href="https://example.com">four five six seven eight nine</a>)"},
        {"parenthesis label has no word limit", "one two three four five six seven eight nine (example.com)",
         "one two three four five six seven eight nine (https://example.com)",
         R"(<a href="https://example.com">one two three four five six seven eight nine</a>)"},
        {"two equal lines give one entry, both replaced", "Docs (example.com)\nDocs (example.com)",
         "Docs (https://example.com)\nDocs (https://example.com)",
         "<a href=\"https://example.com\">Docs</a><br>\n<a href=\"https://example.com\">Docs</a>"},
        {"a parenthesis pair that reaches back over a colon pair's address",
         "Docs: example.com and more Site (test.org)", "Docs (https://example.com) and more Site (test.org)",
         R"(<a href="https://example.com">Docs</a> and more Site (test.org))"},
        {"host beginning with http gets no scheme", "Mail: httpbin.org/get", "Mail (httpbin.org/get)",
         R"(<a href="httpbin.org/get">Mail</a>)"},
        {"a scheme stays", "Site: http://example.com/a?b=1", "Site (http://example.com/a?b=1)",
         R"(<a href="http://example.com/a?b=1">Site</a>)"},
        {"quoted label", R"("My Label": example.com)", "My Label (https://example.com)",
         R"(<a href="https://example.com">My Label</a>)"},
        {"pair across a carriage return and line feed", "Docs:\r\nexample.com", "Docs (https://example.com)",
         R"(<a href="https://example.com">Docs</a>)"},
        {"accented letter in a two-word label", "Café menu: example.com", "Café menu (https://example.com)",
         R"(<a href="https://example.com">Café menu</a>)"},
        {"letter number in a label (Alphabetic, Nl)", "Chapter Ⅻ notes: example.com",
         "Chapter Ⅻ notes (https://example.com)", R"(<a href="https://example.com">Chapter Ⅻ notes</a>)"},
        {"alphabetic symbol in a label (Other_Alphabetic, So)", "Item ⓐ (example.com)",
         "Item ⓐ (https://example.com)", R"(<a href="https://example.com">Item ⓐ</a>)"},
        {"a symbol that is not alphabetic ends the label", "Step ① docs: example.com",
         "Step ① docs (https://example.com)", R"(Step ① <a href="https://example.com">docs</a>)"},
        {"a pair inside an anchor already made is not searched again: no nested anchors",
         R"x("xy (ef.gh)": ab.cd)x", "xy (https://ef.gh) (https://ab.cd)",
         R"(<a href="https://ab.cd">xy (ef.gh)</a>)"},
        {"two-letter label", "AB: example.com", "AB (https://example.com)",
         R"(<a href="https://example.com">AB</a>)"},
        {"two closing parentheses and a period stay", "Docs: example.com)).", "Docs (https://example.com))).",
         R"(<a href="https://example.com">Docs</a>)).)"},
        {"parenthesis pair followed by more closers", "See Docs (example.com)).",
         "See Docs (https://example.com)).", R"(<a href="https://example.com">See Docs</a>).)"},
        {"trailing characters stripped one after another", "Docs: example.com/a/?!:.",
         "Docs (https://example.com/a/)", R"(<a href="https://example.com/a/">Docs</a>)"},
        {"www and a deeper host", "Shop: www.store.co.uk/item", "Shop (https://www.store.co.uk/item)",
         R"(<a href="https://www.store.co.uk/item">Shop</a>)"},
        {"no-break space after the colon (Unicode white space)", "Docs:\u00A0example.com",
         "Docs (https://example.com)", R"(<a href="https://example.com">Docs</a>)"},
        {"label with an underscore", "my_docs: example.com", "my_docs (https://example.com)",
         R"(<a href="https://example.com">my_docs</a>)"},
        {"colon pairs repeated: every duplicate is an entry, the first replaces all",
         "Docs: example.com\nDocs: example.com", "Docs (https://example.com)\nDocs (https://example.com)",
         "<a href=\"https://example.com\">Docs</a><br>\n<a href=\"https://example.com\">Docs</a>"},
        {"a colon label reaches over line breaks", "Intro\n\nDocs: example.com",
         "Intro\n\nDocs (https://example.com)", "<a href=\"https://example.com\">Intro<br>\nDocs</a>"},
        {"blank and empty lines are dropped from the body, kept in the result",
         "  Intro.  \r\n\r\n\n Docs: example.com \n\t\n",
         "  Intro.  \r\n\r\n\n Docs (https://example.com) \n\t\n",
         "Intro.<br>\n<a href=\"https://example.com\">Docs</a>"},
        {"text around the links is escaped in the HTML only",
         "if a<b and c>d & \"Docs\": example.com/?a=1&b=<2>",
         "if a<b and c>d & Docs (https://example.com/?a=1&b=<2>)",
         R"(if a&lt;b and c&gt;d &amp; <a href="https://example.com/?a=1&amp;b=&lt;2&gt;">Docs</a>)"},
        {"a quoted label with markup is escaped", R"("<b>Bold</b>": example.com)",
         "<b>Bold</b> (https://example.com)", R"(<a href="https://example.com">&lt;b&gt;Bold&lt;/b&gt;</a>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = extract_links_result(c.input);
        ASSERT_FALSE(reply.contains("error")) << reply.dump();
        EXPECT_EQ(reply["result"], c.result);
        EXPECT_EQ(reply["html"], document(c.body));
        EXPECT_EQ(reply.dump().substr(0, 8), R"({"html":)") << "keys in byte order";
    }
}

TEST(ExtractLinks, TextsWithoutAPair) {
    for (const std::string input :
         {"", "hello world", "A: example.com", "Version: 1.2.3", "Docs example.com", "Docs: example",
          "(example.com)", "\"\": example.com", "Docs: -example.com"}) {
        SCOPED_TRACE(input);
        auto reply = extract_links_result(input);
        EXPECT_EQ(reply, (nlohmann::json{{"error", no_links}, {"result", ""}}));
    }
    EXPECT_EQ(no_links.size(), 71u);
}

TEST(ExtractLinks, EntriesKeepTheirMatchedText) {
    auto entries = find_link_entries("Docs: example.com and more Site (test.org)");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].matched, "Docs: example.com");
    EXPECT_EQ(entries[1].matched, "com and more Site (test.org)");
    EXPECT_EQ(entries[1].label(), "com and more Site");
    EXPECT_EQ(entries[1].url(), "https://test.org");

    // The unquoted colon label is 2 to 61 characters; a longer run of words starts the label later.
    std::string long_label = "a" + std::string(70, 'b') + ": example.com";
    entries = find_link_entries(long_label);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].matched.size(), 61u + std::string(": example.com").size());
}

TEST(ExtractLinks, ThroughTheCommand) {
    TestApp app;
    auto reply = invoke(app.handle(), "extract_links", {{"text", "Docs: example.com"}});
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ((*reply)["result"], "Docs (https://example.com)");
    reply = invoke(app.handle(), "extract_links", {{"text", "nothing here"}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ((*reply)["error"], no_links);
}

// Inputs that make a backtracking engine take quadratic or worse time; here they only need to finish
// (the benchmark shows the time is linear in the length).
TEST(ExtractLinks, HostileTextsFinish) {
    std::string words;
    while (words.size() < 1'000'000)
        words += "lorem ipsum dolor sit amet ";
    std::string dots;
    while (dots.size() < 1'000'000)
        dots += "ab.cd.ef.gh.";
    std::string letters(1'000'000, 'a');
    for (const std::string* text : {&words, &dots, &letters}) {
        EXPECT_TRUE(extract_links_result(*text).contains("error"));
        std::string with_paren = *text + "(";
        EXPECT_TRUE(extract_links_result(with_paren).contains("error"));
    }
    nlohmann::json reply;
    std::string repeated;
    while (repeated.size() < 1'000'000)
        repeated += "ab: cd.ef ";
    reply = extract_links_result(repeated);
    EXPECT_TRUE(reply["result"].get<std::string>().starts_with("ab (https://cd.ef) ab (https://cd.ef) "));

    std::string big_label = words + "(example.com)";
    reply = extract_links_result(big_label);
    ASSERT_FALSE(reply.contains("error"));
    EXPECT_TRUE(reply["result"].get<std::string>().ends_with(" (https://example.com)"));
}

TEST(UnicodeClasses, PatternsGetUnicodeWordAndSpace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(\w+)", "[" + std::string(word_class_items) + "]+"},
        {R"([\w\s]{1,60})", "[" + std::string(word_class_items) + std::string(space_class_items) + "]{1,60}"},
        {R"([^\s)}\]"])", "[^" + std::string(space_class_items) + R"()}\]"])"},
        {R"(\(\.\\w)", R"(\(\.\\w)"},
        {R"([]\w])", "[]" + std::string(word_class_items) + "]"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(unicode_pattern(pattern), expected) << pattern;
}

// One member of every part of the word class, and neighbours that are not in it.
TEST(UnicodeClasses, WordCharactersAreUnicodesWordClass) {
    const std::vector<std::tuple<const char*, char32_t, bool>> cases = {
        {"ASCII letter", U'q', true},
        {"letter of another script (L)", U'\u05D0', true},
        {"letter number (Nl)", U'\u216B', true},
        {"alphabetic symbol (Other_Alphabetic, So)", U'\u24D0', true},
        {"alphabetic symbol outside the BMP", U'\U0001F130', true},
        {"non-spacing mark (Mn)", U'\u0301', true},
        {"spacing mark (Mc)", U'\u0903', true},
        {"enclosing mark (Me)", U'\u20DD', true},
        {"decimal digit of another script (Nd)", U'\u0663', true},
        {"connector punctuation (Pc)", U'\u203F', true},
        {"zero width non-joiner", U'\u200C', true},
        {"zero width joiner", U'\u200D', true},
        {"letter of a large block (CJK)", U'\u4E00', true},
        {"other number (No), circled digit", U'\u2460', false},
        {"other number (No), vulgar fraction", U'\u00BD', false},
        {"other symbol (So), copyright sign", U'\u00A9', false},
        {"currency symbol (Sc)", U'\u20AC', false},
        {"dash punctuation (Pd)", U'\u2010', false},
        {"no-break space", U'\u00A0', false},
        {"unassigned", U'\u0378', false},
    };
    for (const auto& [name, c, word] : cases)
        EXPECT_EQ(is_word_char(c), word) << name;
    auto whole = compile_link_pattern(R"(\w+)");
    ASSERT_TRUE(whole->ok()) << whole->error();
    EXPECT_TRUE(RE2::FullMatch("Ⅻⓐ\u0301_٣", *whole));
}

TEST(WhiteSpace, TrimAndSplit) {
    const std::vector<std::pair<std::string, std::string>> trims = {
        {"  a b  ", "a b"}, {"\u3000\u00A0x\u2028\u0085", "x"}, {"\r\n\t", ""},
        {"é\u00A0", "é"},   {"\xE3\x80", "\xE3\x80"}, // a cut character is not white space
    };
    for (const auto& [text, trimmed] : trims)
        EXPECT_EQ(trim_white_space(text), trimmed) << text;
    auto words = split_white_space(" one\u00A0two\n\nthree ");
    EXPECT_EQ(words, (std::vector<std::string_view>{"one", "two", "three"}));
}

// The colon pairs come from a scanner of our own rather than from the colon pattern as one regex (see
// colon_pairs.h). Here the whole pattern, run by RE2, is the judge: on texts made of the pieces that
// matter to it, both must find the same matches with the same groups.
TEST(ExtractLinks, ColonScannerAgreesWithTheWholePattern) {
    auto whole = compile_link_pattern(colon_link_pattern);
    ASSERT_TRUE(whole->ok()) << whole->error();
    const std::vector<std::string> pieces = {
        "a",        "Bc",     "é",       "ß", " ",   "\u00A0", "\n",          "\r\n",
        ":",        ": ",     "\"",      ".", "com", "org",    ".io",         "http",
        "https://", "www.",   "/",       "-", "0",   "7",      "(",           ")",
        ",",        ";",      "?",       "!", "_",   "label",  "\u2028",      "日",
        "\u0301",   "\u200D", "Ⅻ",       "ⓐ", "①",   "\t",     "abcdefghij ", "abcdefghijklmnopqrstuvwxyz",
        "x.y",      "\"q\":", "a: b.cd",
    };
    std::mt19937 random(12345);
    int compared = 0, with_pairs = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        std::size_t count = 1 + random() % 60;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        SCOPED_TRACE(text);

        std::vector<std::array<std::string, 3>> expected, found;
        re2::StringPiece input(text), g[4];
        for (std::size_t pos = 0;
             pos < text.size() && whole->Match(input, pos, text.size(), RE2::UNANCHORED, g, 4);
             pos = std::size_t(g[0].data() + g[0].size() - text.data()))
            expected.push_back(
                {std::string(g[0]), std::string(g[1].data() ? g[1] : g[2]), std::string(g[3])});
        ColonPairScanner scanner(text);
        for (std::size_t pos = 0; pos < text.size();) {
            auto pair = scanner.next(pos);
            if (!pair)
                break;
            found.push_back(
                {std::string(pair->matched), std::string(pair->label), std::string(pair->address)});
            pos = std::size_t(pair->matched.data() + pair->matched.size() - text.data());
        }
        ASSERT_EQ(found, expected);
        ++compared;
        with_pairs += !expected.empty();
    }
    EXPECT_EQ(compared, 4000);
    EXPECT_GT(with_pairs, 400) << "the texts hold enough pairs to mean something";
}

// The command against its literal reading on generated texts. The pieces make pairs that repeat, pairs
// whose text is part of another's, and pairs whose text is also what an earlier pair is replaced by, in
// whole or in part: "Docs (https://x.com)" is both the plain form of "Docs: x.com" and a pair of its own,
// "a: b.com" is the label of a quoted pair, "x.com" a quoted label that a colon before it makes an address.
TEST(ExtractLinks, EqualsTheLiteralReading) {
    const LiteralLinks literal;
    const std::vector<std::string> pieces = {
        "Docs: x.com",
        "Docs (https://x.com)",
        "Docs: x.com/guide",
        "My Docs (https://x.com)",
        "ab: cd.ab",
        "See (x.com)",
        "ab (https://cd.ab)",
        " ",
        "\n",
        "ab:cd.ef",
        "Docs: x.com/ab:cd.ef",
        "and ",
        ".",
        ")",
        "x.com",
        "Docs",
        ": ",
        "(",
        "https://",
        "\"q\": y.org",
        "q (https://y.org)",
        "\"a: b.com\": y.org",
        "a: b.com",
        "Foo: ",
        "\"x.com\": y.org",
        "\"<i>\": z.io/?a=1&b=2",
        "ab",
        "é",
    };
    std::mt19937 random(99);
    int with_pairs = 0, inside_earlier_form = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        std::size_t count = 1 + random() % 40;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        SCOPED_TRACE(text);
        auto expected = literal.reply(text, literal.entries(text));
        ASSERT_EQ(extract_links_result(text), expected);
        if (!expected.contains("html"))
            continue;
        ++with_pairs;
        auto entries = literal.entries(text);
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (std::size_t j = i + 1; j < entries.size(); ++j)
                inside_earlier_form += entries[i].plain.find(entries[j].matched) != std::string::npos;
    }
    EXPECT_GT(with_pairs, 3000);
    EXPECT_GT(inside_earlier_form, 1000) << "pairs whose text is inside an earlier pair's plain form";
}

// The copy after a list of replace-all passes, against the passes run one after another over the whole
// copy, on texts of three letters where needles overlap, nest and recur in what others write.
TEST(ReplacedCopy, EqualsOnePassAfterAnother) {
    std::mt19937 random(5);
    auto word = [&](std::size_t max) {
        std::string w;
        for (std::size_t i = 0, n = 1 + random() % max; i < n; ++i)
            w += char('a' + random() % 3);
        return w;
    };
    int changed = 0;
    for (int round = 0; round < 20000; ++round) {
        // Every fourth text is long, with needles longer than the part the search finds first.
        bool long_text = round % 4 == 0;
        std::string text = word(long_text ? 150 : 30);
        std::vector<std::string> needles;
        std::vector<ReplacePass> passes;
        std::deque<std::string> pass_texts; // what the passes write, which they point into
        for (std::size_t i = 0, n = 1 + random() % 6; i < n; ++i) {
            std::size_t from = random() % text.size();
            needles.push_back(random() % 3 ? text.substr(from, 1 + random() % (long_text ? 50 : 4))
                                           : word(3));
        }
        for (std::size_t i = 0, n = 1 + random() % 8; i < n; ++i)
            passes.push_back(
                {needles[random() % needles.size()], pass_texts.emplace_back(random() % 5 ? word(4) : "")});
        SCOPED_TRACE(::testing::Message() << text << " " << round);

        std::string expected = text;
        for (const auto& pass : passes) {
            std::string next;
            std::size_t done = 0;
            for (auto at = expected.find(pass.needle); at != std::string::npos;
                 at = expected.find(pass.needle, done)) {
                next.append(expected, done, at - done).append(pass.with);
                done = at + pass.needle.size();
            }
            expected = next + expected.substr(done);
        }
        ASSERT_EQ(ReplacedCopy(text, passes, true).str(), expected);
        changed += expected != text;

        // Without searching what was written: the pieces of the input that are left, and "[n]" for what
        // pass n wrote.
        std::vector<std::string> left{text}, written;
        for (std::size_t n = 0; n < passes.size(); ++n) {
            std::vector<std::string> next;
            for (const auto& piece : left) {
                if (piece.starts_with("[")) {
                    next.push_back(piece);
                    continue;
                }
                std::size_t done = 0;
                for (auto at = piece.find(passes[n].needle); at != std::string::npos;
                     at = piece.find(passes[n].needle, done)) {
                    next.push_back(piece.substr(done, at - done));
                    next.push_back("[" + std::to_string(n) + "]");
                    done = at + passes[n].needle.size();
                }
                next.push_back(piece.substr(done));
            }
            left = next;
        }
        std::string opaque_expected, opaque;
        for (const auto& piece : left)
            opaque_expected += piece;
        std::vector<ReplacePass> marked = passes;
        for (std::size_t n = 0; n < marked.size(); ++n)
            marked[n].with = pass_texts.emplace_back("[" + std::to_string(n) + "]");
        ReplacedCopy(text, marked, false)
            .visit([&](std::string_view kept) { opaque += kept; },
                   [&](std::string_view piece) { opaque += piece; });
        ASSERT_EQ(opaque, opaque_expected);
    }
    EXPECT_GT(changed, 10000);
}
