#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "shell/accelerator.h"

using namespace wordlark;

TEST(Accelerator, ReadsModifiersAndKeys) {
    struct Case {
        std::string text;
        unsigned modifiers;
        std::string key;
        std::string xkb_key;
    };
    const std::vector<Case> cases = {
        {"CmdOrCtrl+Shift+Space", kModControl | kModShift, "Space", "SPCE"},
        {"CommandOrControl+Shift+Space", kModControl | kModShift, "Space", "SPCE"},
        {"Ctrl+Alt+T", kModControl | kModAlt, "T", "AD05"},
        {"Control+Option+t", kModControl | kModAlt, "T", "AD05"},
        {"Cmd+Shift+K", kModSuper | kModShift, "K", "AC08"},
        {"Command+K", kModSuper, "K", "AC08"},
        {"Super+K", kModSuper, "K", "AC08"},
        {"Meta+K", kModSuper, "K", "AC08"},
        {"AltGr+E", kModAltGr, "E", "AD03"},
        {"cmdorctrl+SHIFT+space", kModControl | kModShift, "Space", "SPCE"},
        {" Ctrl + Shift + A ", kModControl | kModShift, "A", "AC01"},
        {"Ctrl+Alt+Shift+Super+AltGr+Z", kModControl | kModAlt | kModShift | kModSuper | kModAltGr, "Z",
         "AB01"},
        // Keys are places on the keyboard: the digit row by its digits, whatever Shift makes of them.
        {"CommandOrControl+Shift+1", kModControl | kModShift, "1", "AE01"},
        {"CommandOrControl+Shift+!", kModControl | kModShift, "1", "AE01"},
        {"CommandOrControl+Shift+@", kModControl | kModShift, "2", "AE02"},
        {"Ctrl+0", kModControl, "0", "AE10"},
        {"CommandOrControl+Shift+Minus", kModControl | kModShift, "Minus", "AE11"},
        {"CommandOrControl+Shift+_", kModControl | kModShift, "Minus", "AE11"},
        {"Ctrl+-", kModControl, "Minus", "AE11"},
        {"CommandOrControl+Shift+Slash", kModControl | kModShift, "Slash", "AB10"},
        {"CommandOrControl+Shift+?", kModControl | kModShift, "Slash", "AB10"},
        {"Ctrl+Plus", kModControl, "Equal", "AE12"},
        {"Ctrl+=", kModControl, "Equal", "AE12"},
        {"Ctrl+[", kModControl, "BracketLeft", "AD11"},
        {"Ctrl+\\", kModControl, "Backslash", "BKSL"},
        {"Ctrl+\"", kModControl, "Quote", "AC11"},
        {"Ctrl+;", kModControl, "Semicolon", "AC10"},
        {"Ctrl+`", kModControl, "Backquote", "TLDE"},
        {"Ctrl+F1", kModControl, "F1", "FK01"},
        {"Ctrl+f12", kModControl, "F12", "FK12"},
        {"Ctrl+F24", kModControl, "F24", "FK24"},
        {"Ctrl+Enter", kModControl, "Enter", "RTRN"},
        {"Ctrl+Return", kModControl, "Enter", "RTRN"},
        {"Ctrl+Esc", kModControl, "Escape", "ESC"},
        {"Ctrl+Up", kModControl, "Up", "UP"},
        {"Ctrl+ArrowDown", kModControl, "Down", "DOWN"},
        {"Ctrl+PageUp", kModControl, "PageUp", "PGUP"},
        {"Alt+PrintScreen", kModAlt, "PrintScreen", "PRSC"},
        {"Ctrl+ContextMenu", kModControl, "ContextMenu", "COMP"},
        {"Ctrl+Pause", kModControl, "Pause", "PAUS"},
        {"Ctrl+Numpad7", kModControl, "Numpad7", "KP7"},
        {"Ctrl+NumpadEnter", kModControl, "NumpadEnter", "KPEN"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_accelerator(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(*parsed, (Accelerator{c.modifiers, c.key, c.xkb_key})) << c.text;
    }
}

TEST(Accelerator, NamesThePartItCannotRead) {
    std::string long_text;
    for (int i = 0; i < 100; ++i)
        long_text += "+A";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the text is empty"},
        {"   ", "the text is empty"},
        {"Shift+NoSuchKey", "unknown key \"NoSuchKey\""},
        {"CmdOrCtrl+", "no key after the last \"+\""},
        {"++", "empty name at part 1"},
        {"Ctrl++", "empty name at part 2"},
        {"A", "a key needs a modifier (Ctrl, Alt, Shift, Super or AltGr)"},
        {"Space", "a key needs a modifier (Ctrl, Alt, Shift, Super or AltGr)"},
        {long_text, "empty name at part 1"},
        {"Hyper+A", "unknown modifier \"Hyper\""},
        {"A+Ctrl", "the key \"A\" must come last"},
        {"Ctrl+Shift", "no key: \"Shift\" is a modifier"},
        {"Ctrl+Control+A", "the modifier \"Control\" repeats"},
        {"CmdOrCtrl+Ctrl+A", "the modifier \"Ctrl\" repeats"},
        {"Ctrl+F0", "unknown key \"F0\""},
        {"Ctrl+F25", "unknown key \"F25\""},
        {"Ctrl+F01", "unknown key \"F01\""},
        {"Ctrl+AB", "unknown key \"AB\""},
        {"Ctrl+é", "unknown key \"é\""},
        {"Ctrl+KeyA", "unknown key \"KeyA\""}, // the recorder's codes are not names
        {"Ctrl+CapsLock", "unknown key \"CapsLock\""},
        {"Ctrl+Shift+ ", "no key after the last \"+\""},
    };
    for (const auto& [text, error] : cases) {
        auto parsed = parse_accelerator(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().message, error) << text;
    }
}

// The page's recorder names keys from the same file; every name and alias in it must read back as the
// key it belongs to, with every modifier spelling.
TEST(Accelerator, ReadsEveryNameOfTheSharedTable) {
    std::ifstream in(std::string(WORDLARK_SOURCE_DIR) + "/config/hotkey_keys.json");
    auto table = nlohmann::json::parse(in);
    ASSERT_GE(table["keys"].size(), 100u);
    for (const auto& modifier : table["modifiers"]) {
        std::vector<std::string> modifier_names{modifier["name"]};
        for (const auto& alias : modifier.value("aliases", nlohmann::json::array()))
            modifier_names.push_back(alias);
        for (const auto& key : table["keys"]) {
            std::vector<std::string> key_names{key["name"]};
            for (const auto& alias : key.value("aliases", nlohmann::json::array()))
                key_names.push_back(alias);
            for (const auto& m : modifier_names)
                for (const auto& k : key_names) {
                    auto parsed = parse_accelerator(m + "+" + k);
                    ASSERT_TRUE(parsed) << m + "+" + k << ": " << parsed.error().message;
                    EXPECT_EQ(parsed->key, key["name"]) << m + "+" + k;
                    EXPECT_EQ(parsed->xkb_key, key["xkb"]) << m + "+" + k;
                }
        }
    }
}
