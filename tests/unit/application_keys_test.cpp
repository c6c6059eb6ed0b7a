#include <gtest/gtest.h>

#include "session/application_keys.h"

namespace wordlark {
namespace {

TEST(ApplicationKeys, EachApplicationHasTheKeysThatCopyAndPasteThere) {
    struct Case {
        std::string_view name, paste;
        bool copies_with_control_c, paste_reads_primary, named;
    };
    const std::vector<Case> cases = {
        {"XTerm", "shift+Insert", false, true, true},
        {"xfce4-terminal", "shift+Insert", false, true, true},
        {"Gnome-terminal", "shift+Insert", false, true, true},
        {"Emacs", "BackSpace shift+Insert", false, false, true},
        {"emacs", "BackSpace shift+Insert", false, false, true},
        {"Gvim", "quotedbl plus p", false, false, true},
        {"featherpad", "ctrl+v", true, false, false},
        {"Mousepad", "ctrl+v", true, false, false},
        {"", "ctrl+v", true, false, false},
        {"xterm ", "ctrl+v", true, false, false},
        {"org.kde.konsole", "shift+Insert", false, true, true},
        {"org.gnome.Terminal", "shift+Insert", false, true, true},
        {"org.gnome.TextEditor", "ctrl+v", true, false, false},
        {"org.", "ctrl+v", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ApplicationKeys keys = application_keys(c.name);
        EXPECT_EQ(keys.paste, c.paste);
        EXPECT_EQ(keys.copies_with_control_c, c.copies_with_control_c);
        EXPECT_EQ(keys.paste_reads_primary, c.paste_reads_primary);
        EXPECT_EQ(find_application_keys(c.name) != nullptr, c.named);
    }
}

} // namespace
} // namespace wordlark
