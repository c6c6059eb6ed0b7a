#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/windows/app_windows.h"
#include "commands/windows/show_floating.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

struct PlacementCase {
    std::string name;
    CursorPosition cursor;
    MonitorArea area; // the work area of the monitor the floating window lies on
    PhysicalSize window;
    int x, y;
};

FakeWindows::Window floating(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->windows.at(kFloatingLabel);
}

} // namespace

TEST(ShowFloating, PlacesTheWindowBesideThePointerInsideTheWorkArea) {
    const MonitorArea laptop{0, 25, 1440, 875};
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PlacementCase> cases = {
        {"right of and below the pointer", {100, 100}, laptop, {360, 420}, 110, 110},
        {"left of the pointer near the right edge", {1300, 100}, laptop, {360, 420}, 930, 110},
        {"above the pointer near the bottom edge", {200, 800}, laptop, {360, 420}, 210, 370},
        {"too tall for either side: top edge", {5, 30}, laptop, {800, 1000}, 15, 25},
        {"too wide for either side: left edge", {700, 100}, laptop, {800, 420}, 0, 110},
        {"the edge itself is not crossed", {1070, 100}, laptop, {360, 420}, 1080, 110},
        {"fractions are dropped toward zero", {100.9, 100.99}, laptop, {360, 420}, 110, 110},
        // The pointer on the second screen, the hidden window still on the first: the first one's work
        // area decides the side and the clamp.
        {"pointer on another screen", {2000, 300}, laptop, {360, 420}, 1630, 310},
        {"a work area right of the origin", {1500, 100}, {1440, 0, 1920, 1080}, {360, 420}, 1510, 110},
        {"a work area left of the origin", {-1900, 100}, {-1920, 0, 1920, 1080}, {360, 420}, -1890, 110},
        {"NaN is read as 0", {nan, nan}, laptop, {360, 420}, 10, 25},
        {"huge values saturate without wrapping", {1e12, -1e12}, laptop, {360, 420}, 2147483277, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        app.windows->cursor = c.cursor;
        app.windows->monitor = std::optional<MonitorArea>(c.area);
        app.windows->size_override = c.window;
        show_floating_window(app.handle(), "text");
        auto window = floating(app);
        EXPECT_EQ(window.x, c.x);
        EXPECT_EQ(window.y, c.y);
        EXPECT_TRUE(window.visible);
        std::lock_guard lock(app.windows->mutex);
        // The monitor asked for is the window's, not the pointer's.
        EXPECT_NE(std::find(app.windows->calls.begin(), app.windows->calls.end(), "monitor floating"),
                  app.windows->calls.end());
    }
}

TEST(ShowFloating, AnnouncesTheTextThenShowsAndFocuses) {
    for (std::string text : {"selected words", "", "__access_denied__", "__accessibility_denied__"}) {
        SCOPED_TRACE(text);
        TestApp app;
        show_floating_window(app.handle(), text);
        auto emitted = app.events->emitted();
        ASSERT_EQ(emitted.size(), 1u);
        EXPECT_EQ(emitted[0].first, "show-floating");
        EXPECT_EQ(emitted[0].second, nlohmann::json(text));
        std::lock_guard lock(app.windows->mutex);
        const auto& calls = app.windows->calls;
        std::vector<std::string> tail(calls.end() - 3, calls.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"move floating", "show floating", "focus floating"}));
        EXPECT_TRUE(app.windows->windows.at(kFloatingLabel).focused);
    }
}

TEST(ShowFloating, MissingPiecesOnlySkipTheMove) {
    struct Case {
        std::string name;
        std::function<void(FakeWindows&)> arrange;
        bool moved;
        int x, y;
    };
    const std::vector<Case> cases = {
        {"no pointer position", [](FakeWindows& w) { w.cursor = make_error("no pointer"); }, false, 0, 0},
        {"monitor query fails", [](FakeWindows& w) { w.monitor = make_error("no screen"); }, false, 0, 0},
        {"no monitor", [](FakeWindows& w) { w.monitor = std::optional<MonitorArea>(); }, false, 0, 0},
        // Without the size the window counts as 360 x 420 physical pixels.
        {"no window size",
         [](FakeWindows& w) {
             w.fail_size = true;
             w.cursor = CursorPosition{1300, 800};
         },
         true, 930, 370},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        c.arrange(*app.windows);
        show_floating_window(app.handle(), "t");
        EXPECT_EQ(app.events->emitted().size(), 1u);
        std::lock_guard lock(app.windows->mutex);
        const auto& calls = app.windows->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "move floating"), c.moved ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "show floating"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "focus floating"), 1);
        const auto& window = app.windows->windows.at(kFloatingLabel);
        EXPECT_EQ(window.x, c.x);
        EXPECT_EQ(window.y, c.y);
    }
}

TEST(ShowFloating, CreatesAMissingWindowAndGivesUpWhenItCannot) {
    TestApp app;
    show_floating_window(app.handle(), "t");
    {
        std::lock_guard lock(app.windows->mutex);
        ASSERT_TRUE(app.windows->windows.count(kFloatingLabel));
        EXPECT_FALSE(app.windows->windows.at(kFloatingLabel).options.visible);
    }

    TestApp refused;
    refused.windows->fail_create = true;
    show_floating_window(refused.handle(), "t");
    EXPECT_TRUE(refused.events->emitted().empty());
    std::lock_guard lock(refused.windows->mutex);
    EXPECT_EQ(refused.windows->calls, std::vector<std::string>{"create floating"});
}
