#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "session/x11/x11_session.h"

using namespace wordlark;

// Without a display there is no XTest, so no trust; with one (the desktop tests) it is asked of the server.
TEST(XTestAccessibility, NoDisplayMeansNotTrusted) {
    std::optional<std::string> saved;
    if (const char* display = std::getenv("DISPLAY"))
        saved = display;
    for (const char* display : {"", ":4711", "nonsense"}) {
        setenv("DISPLAY", display, 1);
        EXPECT_FALSE(make_xtest_accessibility()->AXIsProcessTrusted()) << display;
    }
    if (saved)
        setenv("DISPLAY", saved->c_str(), 1);
    else
        unsetenv("DISPLAY");
}
