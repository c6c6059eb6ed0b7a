#include <gtest/gtest.h>

#include "commands/text/applescript.h"
#include "commands/text/keystrokes.h"
#include "commands/text/markdown_links.h"
#include "commands/text/utf8_text.h"

using namespace wordlark;

TEST(TextTools, DecodesUtf8WithReplacements) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x90\xa6", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x90\xa6"},
        {"a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"\xc3", "\xef\xbf\xbd"}, // cut short at the end
        {"\xe2\x80"
         "x",
         "\xef\xbf\xbd"
         "x"},                                                    // a cut sequence is one replacement
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                 // overlong form
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // surrogate
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // beyond U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(decode_utf8_lossy(in), expected) << in;
}

TEST(TextTools, TrimsUnicodeWhiteSpaceAtBothEnds) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  name \n", "name"},
        {"\t\r\n", ""},
        {"", ""},
        {"My App", "My App"},
        {"\xc2\xa0\xe3\x80\x80x y\xe2\x80\xa8", "x y"}, // no-break space, ideographic space, line separator
        {"\xe2\x80\x8b"
         "x",
         "\xe2\x80\x8b"
         "x"}, // a zero-width space is not white space
        {"\xc3\xa9 ", "\xc3\xa9"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(trim_white_space(in), expected) << in;
}

TEST(TextTools, HeadCutsBeforeAnIncompleteCharacter) {
    std::string text = std::string(39, 'a') + "\xc3\xa9" + "tail";
    EXPECT_EQ(utf8_head(text, 40), std::string(39, 'a'));
    EXPECT_EQ(utf8_head(text, 41), std::string(39, 'a') + "\xc3\xa9");
    EXPECT_EQ(utf8_head("short", 40), "short");
    EXPECT_EQ(utf8_head(std::string(50, 'b'), 40), std::string(40, 'b'));
}

TEST(TextTools, ScriptsForSystemEvents) {
    EXPECT_EQ(kFrontmostQuery.size(), 97u);
    EXPECT_EQ(applescript_string_content("a\"b\\c\nd"), "a\\\"b\\\\c\nd");
    EXPECT_EQ(selected_text_query("Te\"xt"), "tell application \"System Events\"\n"
                                             "tell process \"Te\\\"xt\"\n"
                                             "try\n"
                                             "set el to focused UI element\n"
                                             "set selText to value of attribute \"AXSelectedText\" of el\n"
                                             "return selText\n"
                                             "on error\n"
                                             "return \"\"\n"
                                             "end try\n"
                                             "end tell\n"
                                             "end tell");
    const std::vector<std::tuple<std::string, std::string, std::string>> keystrokes = {
        {"Notes", "c",
         "tell application \"System Events\"\ntell process \"Notes\"\nkeystroke \"c\" using command down\n"
         "end tell\nend tell"},
        {"", "v", "tell application \"System Events\"\nkeystroke \"v\" using command down\nend tell"},
        {"a\\b\"c", "v",
         "tell application \"System Events\"\ntell process \"a\\\\b\\\"c\"\nkeystroke \"v\" using command "
         "down\n"
         "end tell\nend tell"},
    };
    for (const auto& [name, key, script] : keystrokes)
        EXPECT_EQ(command_keystroke_script(name, key), script) << name;
}

TEST(TextTools, KeystrokeOutcomeMarks) {
    const std::vector<std::pair<Result<void>, std::string>> cases = {
        {Result<void>(), "Ok(())"},
        {make_error(""), "Err(\"\")"},
        {make_error("plain"), "Err(\"plain\")"},
        {make_error("say \"hi\"\\now"), "Err(\"say \\\"hi\\\"\\\\now\")"},
        {make_error("a\nb\rc\td"), "Err(\"a\\nb\\rc\\td\")"},
        {make_error(std::string("nul\0bell\x07"
                                "del\x7f",
                                13)),
         "Err(\"nul\\0bell\\u{7}del\\u{7f}\")"},
        {make_error("c1\xc2\x85 caf\xc3\xa9"), "Err(\"c1\\u{85} caf\xc3\xa9\")"},
    };
    for (const auto& [outcome, mark] : cases)
        EXPECT_EQ(keystroke_outcome(outcome), mark);
}

TEST(TextTools, FlattensMarkdownLinks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"see [docs](https://a.example/x) and [home](https://b.example)!",
         "see docs: https://a.example/x and home: https://b.example!"},
        {"[a](b)", "a: b"},
        {"no links here", "no links here"},
        {"[](x)", "[](x)"},
        {"[a]()", "[a]()"},
        {"[]()", "[]()"},
        {"[line\nfeed](x)", "[line\nfeed](x)"},
        {"[a](line\nfeed)", "[a](line\nfeed)"},
        {"[a]](b)", "a]: b"},
        {"[[a](b)", "[a: b"},
        {"[a](b)(c)", "a: b(c)"},
        {"[a](b))", "a: b)"},
        {"[a] (b)", "[a] (b)"},
        {"[x](y) [x](y)\n[z](w)", "x: y x: y\nz: w"},
        {"[caf\xc3\xa9](\xc3\xbc)", "caf\xc3\xa9: \xc3\xbc"},
        {"[a](b \\1 $2)", "a: b \\1 $2"},
        {"[a](b", "[a](b"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(flatten_markdown_links(in), expected) << in;
}

TEST(TextTools, FlattensAMegabyteOfBracketsOnOneLine) {
    for (const std::string& unit : {std::string("["), std::string("[a]("), std::string("[a](b)")}) {
        std::string text;
        while (text.size() < 1024 * 1024)
            text += unit;
        std::string flat = flatten_markdown_links(text);
        if (unit == "[a](b)")
            EXPECT_EQ(flat.size(), text.size() / 6 * 4);
        else
            EXPECT_EQ(flat, text);
    }
}
