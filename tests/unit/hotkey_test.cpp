#include <gtest/gtest.h>

#include "commands/hotkey/hotkey.h"
#include "commands/text/hotkey_flow.h"
#include "commands/windows/app_windows.h"
#include "support/fake_programs.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

bool floating_visible(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->windows.at(kFloatingLabel).visible;
}

std::vector<std::string> calls(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->calls;
}

// What the hotkey flow alone does in an application like `app` was before the press.
struct FlowOutcome {
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::vector<std::string> window_calls;
};

FlowOutcome direct_flow_outcome(bool floating_exists) {
    TestApp app;
    app.accessibility->trusted = false;
    if (floating_exists) {
        EXPECT_TRUE(ensure_floating_window(app.handle()));
    }
    std::size_t before = calls(app).size();
    trigger_process_selected_text(app.handle());
    auto all = calls(app);
    return {app.events->emitted(), {all.begin() + before, all.end()}};
}

} // namespace

TEST(Hotkey, NormalisesTheLongModifierNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CommandOrControl+Shift+Space", "CmdOrCtrl+Shift+Space"},
        {"Command+Shift+K", "Cmd+Shift+K"},
        {"Control+Alt+T", "Ctrl+Alt+T"},
        {"CmdOrControl+J", "CmdOrCtrl+J"},
        {"CmdOrCtrl+Shift+Space", "CmdOrCtrl+Shift+Space"},
        {"CommandOrControl+Command+Control+A", "CmdOrCtrl+Cmd+Ctrl+A"},
        {"CommandCommand", "CmdCmd"},
        {"command+control+a", "command+control+a"}, // the replacements are case-sensitive
        {"CommandOrCtrl+X", "CmdOrCtrl+X"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(normalize_hotkey(text), expected) << text;
}

TEST(Hotkey, RegistersTheNormalisedTextAsTheOnlyShortcut) {
    TestApp app;
    ASSERT_TRUE(register_hotkey(app.handle(), "CommandOrControl+Shift+Space"));
    ASSERT_TRUE(register_hotkey(app.handle(), "Control+Alt+T"));
    std::lock_guard lock(app.shortcuts->mutex);
    EXPECT_EQ(app.shortcuts->registered, (std::vector<std::string>{"CmdOrCtrl+Shift+Space", "Ctrl+Alt+T"}));
    EXPECT_EQ(app.shortcuts->active, "Ctrl+Alt+T");
}

TEST(Hotkey, TheRoadNamesHowTheHotkeyReachesTheProgram) {
    const std::vector<std::pair<HotkeyRoad, std::string>> cases = {
        {HotkeyRoad::KeyGrab, "keyGrab"},
        {HotkeyRoad::Portal, "portal"},
        {HotkeyRoad::DesktopShortcut, "desktopShortcut"},
    };
    for (const auto& [road, name] : cases) {
        TestApp app;
        app.shortcuts->road_in_force = road;
        EXPECT_EQ(get_hotkey_road(app.handle()), (nlohmann::json{{"road", name}}));
    }
}

TEST(Hotkey, ARefusedTextKeepsTheHotkeyInForceAndSaysWhyInOneLine) {
    TestApp app;
    ASSERT_TRUE(register_hotkey(app.handle(), "CommandOrControl+Shift+Space"));
    app.shortcuts->refused.insert("Shift+NoSuchKey");
    auto result = register_hotkey(app.handle(), "Shift+NoSuchKey");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "refused: Shift+NoSuchKey"); // the facility's own text
    EXPECT_EQ(read_log_messages(app.handle()),
              (std::vector<std::string>{"register_hotkey: cannot register \"Shift+NoSuchKey\" (refused: "
                                        "Shift+NoSuchKey), the previous hotkey stays"}));
    std::lock_guard lock(app.shortcuts->mutex);
    EXPECT_EQ(app.shortcuts->active, "CmdOrCtrl+Shift+Space");
    EXPECT_TRUE(app.shortcuts->handler);
}

TEST(Hotkey, OnlyThePressActs) {
    TestApp app;
    ASSERT_TRUE(ensure_floating_window(app.handle()));
    ASSERT_TRUE(register_hotkey(app.handle(), "CmdOrCtrl+Shift+Space"));
    ASSERT_TRUE(app.windows->show_window(kFloatingLabel));
    auto handler = [&] {
        std::lock_guard lock(app.shortcuts->mutex);
        return app.shortcuts->handler;
    }();
    ASSERT_TRUE(handler);

    handler(ShortcutState::Released);
    app.facilities->runtime->wait_idle();
    EXPECT_TRUE(floating_visible(app));

    handler(ShortcutState::Pressed);
    app.facilities->runtime->wait_idle();
    EXPECT_FALSE(floating_visible(app));
}

TEST(Hotkey, ToggleHidesAVisibleWindowWithoutCapturing) {
    TestApp app;
    app.accessibility->trusted = false;
    ASSERT_TRUE(ensure_floating_window(app.handle()));
    ASSERT_TRUE(app.windows->show_window(kFloatingLabel));
    toggle_floating_window(app.handle());
    EXPECT_FALSE(floating_visible(app));
    EXPECT_TRUE(app.events->emitted().empty());
}

TEST(Hotkey, ToggleRunsTheFlowOtherwise) {
    struct Case {
        std::string name;
        bool floating_exists;
        bool visibility_fails;
    };
    const std::vector<Case> cases = {
        {"hidden window", true, false},
        {"visibility unknown counts as hidden", true, true},
        {"no window", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto expected = direct_flow_outcome(c.floating_exists);
        TestApp app;
        app.accessibility->trusted = false;
        if (c.floating_exists) {
            ASSERT_TRUE(ensure_floating_window(app.handle()));
        }
        app.windows->fail_visibility = c.visibility_fails;
        std::size_t before = calls(app).size();
        toggle_floating_window(app.handle());
        auto all = calls(app);
        std::vector<std::string> after(all.begin() + before, all.end());
        EXPECT_EQ(std::count(after.begin(), after.end(), "hide floating"), 0);
        EXPECT_EQ(app.events->emitted(), expected.events);
        EXPECT_EQ(after, expected.window_calls);
    }
}
