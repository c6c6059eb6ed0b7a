#include <gtest/gtest.h>

#include "shell/accelerator.h"

using namespace wordlark;

TEST(Accelerator, ReadsModifiersAndKeys) {
    struct Case {
        std::string text;
        unsigned modifiers;
        std::string keysym;
    };
    const std::vector<Case> cases = {
        {"CmdOrCtrl+Shift+Space", kModControl | kModShift, "space"},
        {"CommandOrControl+Shift+Space", kModControl | kModShift, "space"},
        {"Ctrl+Alt+T", kModControl | kModAlt, "t"},
        {"Control+Option+t", kModControl | kModAlt, "t"},
        {"Cmd+Shift+K", kModSuper | kModShift, "k"},
        {"Command+K", kModSuper, "k"},
        {"Super+K", kModSuper, "k"},
        {"Meta+K", kModSuper, "k"},
        {"AltGr+E", kModAltGr, "e"},
        {"cmdorctrl+SHIFT+space", kModControl | kModShift, "space"},
        {" Ctrl + Shift + A ", kModControl | kModShift, "a"},
        {"Ctrl+Alt+Shift+Super+AltGr+Z", kModControl | kModAlt | kModShift | kModSuper | kModAltGr, "z"},
        {"Ctrl+0", kModControl, "0"},
        {"Ctrl+9", kModControl, "9"},
        {"Ctrl+F1", kModControl, "F1"},
        {"Ctrl+f12", kModControl, "F12"},
        {"Ctrl+F24", kModControl, "F24"},
        {"Ctrl+Enter", kModControl, "Return"},
        {"Ctrl+Return", kModControl, "Return"},
        {"Ctrl+Tab", kModControl, "Tab"},
        {"Ctrl+Backspace", kModControl, "BackSpace"},
        {"Ctrl+Delete", kModControl, "Delete"},
        {"Ctrl+Insert", kModControl, "Insert"},
        {"Ctrl+Escape", kModControl, "Escape"},
        {"Ctrl+Esc", kModControl, "Escape"},
        {"Ctrl+Home", kModControl, "Home"},
        {"Ctrl+End", kModControl, "End"},
        {"Ctrl+PageUp", kModControl, "Page_Up"},
        {"Ctrl+PageDown", kModControl, "Page_Down"},
        {"Ctrl+Up", kModControl, "Up"},
        {"Ctrl+ArrowDown", kModControl, "Down"},
        {"Ctrl+Left", kModControl, "Left"},
        {"Ctrl+ArrowRight", kModControl, "Right"},
        {"Ctrl+Plus", kModControl, "plus"},
        {"Ctrl+-", kModControl, "minus"},
        {"Ctrl+Minus", kModControl, "minus"},
        {"Ctrl+=", kModControl, "equal"},
        {"Ctrl+Equal", kModControl, "equal"},
        {"Ctrl+[", kModControl, "bracketleft"},
        {"Ctrl+BracketRight", kModControl, "bracketright"},
        {"Ctrl+\\", kModControl, "backslash"},
        {"Ctrl+;", kModControl, "semicolon"},
        {"Ctrl+'", kModControl, "apostrophe"},
        {"Ctrl+Quote", kModControl, "apostrophe"},
        {"Ctrl+,", kModControl, "comma"},
        {"Ctrl+.", kModControl, "period"},
        {"Ctrl+/", kModControl, "slash"},
        {"Ctrl+`", kModControl, "grave"},
        {"Ctrl+Backquote", kModControl, "grave"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_accelerator(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(*parsed, (Accelerator{c.modifiers, c.keysym})) << c.text;
    }
}

TEST(Accelerator, NamesThePartItCannotRead) {
    std::string long_text;
    for (int i = 0; i < 100; ++i)
        long_text += "+A";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the shortcut is empty"},
        {"   ", "the shortcut is empty"},
        {"Shift+NoSuchKey", "unknown key \"NoSuchKey\" in the shortcut \"Shift+NoSuchKey\""},
        {"CmdOrCtrl+", "the shortcut \"CmdOrCtrl+\" has no key after its last \"+\""},
        {"++", "empty name at part 1 of the shortcut \"++\""},
        {"Ctrl++", "empty name at part 2 of the shortcut \"Ctrl++\""},
        {"A", "the shortcut \"A\" needs a modifier (Ctrl, Alt, Shift, Super or AltGr)"},
        {"Space", "the shortcut \"Space\" needs a modifier (Ctrl, Alt, Shift, Super or AltGr)"},
        {long_text, "empty name at part 1 of the shortcut \"" + long_text + "\""},
        {"Hyper+A", "unknown modifier \"Hyper\" in the shortcut \"Hyper+A\""},
        {"A+Ctrl", "the key \"A\" must come last in the shortcut \"A+Ctrl\""},
        {"Ctrl+Shift", "the shortcut \"Ctrl+Shift\" has no key: \"Shift\" is a modifier"},
        {"Ctrl+Control+A", "the modifier \"Control\" repeats in the shortcut \"Ctrl+Control+A\""},
        {"CmdOrCtrl+Ctrl+A", "the modifier \"Ctrl\" repeats in the shortcut \"CmdOrCtrl+Ctrl+A\""},
        {"Ctrl+F0", "unknown key \"F0\" in the shortcut \"Ctrl+F0\""},
        {"Ctrl+F25", "unknown key \"F25\" in the shortcut \"Ctrl+F25\""},
        {"Ctrl+F01", "unknown key \"F01\" in the shortcut \"Ctrl+F01\""},
        {"Ctrl+AB", "unknown key \"AB\" in the shortcut \"Ctrl+AB\""},
        {"Ctrl+é", "unknown key \"é\" in the shortcut \"Ctrl+é\""},
        {"Ctrl+Shift+ ", "the shortcut \"Ctrl+Shift+ \" has no key after its last \"+\""},
    };
    for (const auto& [text, error] : cases) {
        auto parsed = parse_accelerator(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().message, error) << text;
    }
}
