#include <gtest/gtest.h>

#include "app/tray.h"
#include "app/tray_icon_png.h"
#include "commands/hotkey/hotkey.h"
#include "commands/text/hotkey_flow.h"
#include "commands/windows/app_windows.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

std::vector<std::string> calls(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->calls;
}

} // namespace

TEST(Tray, MenuItemsTopToBottom) {
    auto items = tray_menu_items();
    ASSERT_EQ(items.size(), 6u);
    const std::vector<std::tuple<TrayMenuItemKind, std::string, std::string>> expected = {
        {TrayMenuItemKind::Item, "process_text", "\u2728 Wordlark Selection"},
        {TrayMenuItemKind::Separator, "", ""},
        {TrayMenuItemKind::Item, "open_settings", "Open Settings"},
        {TrayMenuItemKind::Item, "check_updates", "Check for Updates..."},
        {TrayMenuItemKind::Separator, "", ""},
        {TrayMenuItemKind::Quit, "quit", "Quit Wordlark"},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].kind, std::get<0>(expected[i]));
        if (items[i].kind != TrayMenuItemKind::Separator) {
            EXPECT_EQ(items[i].label, std::get<2>(expected[i]));
        }
        if (items[i].kind == TrayMenuItemKind::Item) {
            EXPECT_EQ(items[i].id, std::get<1>(expected[i]));
        }
    }
    EXPECT_EQ(items[0].label.substr(0, 4), "\xE2\x9C\xA8 "); // U+2728 and a blank
}

TEST(Tray, TooltipReplacesAnyEarlierOne) {
    TrayOptions options;
    options.tooltip = "something else";
    EXPECT_EQ(set_tray_tooltip(options).tooltip, "Wordlark - AI Text Enhancement");
}

TEST(Tray, IconIsTheWindowIconOrTheBundledOne) {
    RgbaImage window_icon{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    auto chosen = tray_icon_image(window_icon);
    EXPECT_EQ(chosen.pixels, window_icon.pixels);

    auto fallback = tray_icon_image(std::nullopt);
    EXPECT_EQ(fallback.width, 32);
    EXPECT_EQ(fallback.height, 32);
    EXPECT_EQ(fallback.pixels.size(), 32u * 32u * 4u);
    // The image has something to show: not every pixel is transparent.
    bool opaque = false;
    for (std::size_t i = 3; i < fallback.pixels.size(); i += 4)
        opaque = opaque || fallback.pixels[i] != 0;
    EXPECT_TRUE(opaque);
}

TEST(TrayDeathTest, ABrokenBundledIconStopsTheProgram) {
    const std::vector<std::uint8_t> not_png = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_DEATH(decode_bundled_icon(not_png), "bundled icon must be valid PNG");
    auto truncated = fallback_tray_icon_png();
    std::vector<std::uint8_t> half(truncated.begin(), truncated.begin() + truncated.size() / 2);
    EXPECT_DEATH(decode_bundled_icon(half), "bundled icon must be valid PNG");
}

TEST(Tray, OnlyALeftReleaseOpensTheSettings) {
    struct Case {
        TrayIconEvent event;
        bool opens;
    };
    using K = TrayIconEventKind;
    const std::vector<Case> cases = {
        {{K::Click, MouseButton::Left, ButtonState::Up}, true},
        {{K::Click, MouseButton::Left, ButtonState::Down}, false},
        {{K::Click, MouseButton::Right, ButtonState::Up}, false},
        {{K::Click, MouseButton::Middle, ButtonState::Up}, false},
        {{K::DoubleClick, MouseButton::Left, ButtonState::Up}, false},
        {{K::Enter, MouseButton::Left, ButtonState::Up}, false},
        {{K::Move, MouseButton::Left, ButtonState::Up}, false},
        {{K::Leave, MouseButton::Left, ButtonState::Up}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TestApp app;
        on_tray_icon_event(app.handle(), cases[i].event);
        EXPECT_EQ(app.windows->find_window(kSettingsLabel), cases[i].opens);
    }
}

TEST(Tray, MenuChoices) {
    TestApp app;
    on_tray_menu_event(app.handle(), "open_settings");
    EXPECT_TRUE(app.windows->find_window(kSettingsLabel));
    {
        std::lock_guard lock(app.windows->mutex);
        app.windows->windows.at(kSettingsLabel).minimized = true;
        app.windows->calls.clear();
    }
    // The second choice raises the window it made the first time.
    on_tray_menu_event(app.handle(), "open_settings");
    EXPECT_EQ(calls(app),
              (std::vector<std::string>{"unminimize settings", "show settings", "focus settings"}));

    TestApp quiet;
    for (auto id : {"quit", "", "no_such_item", "check_updates"})
        on_tray_menu_event(quiet.handle(), id);
    quiet.facilities->runtime->wait_idle();
    EXPECT_TRUE(calls(quiet).empty());
    EXPECT_TRUE(quiet.events->emitted().empty());
}

TEST(Tray, SelectionItemRunsTheHotkeyFlowEvenOverAVisibleWindow) {
    auto arrange = [](TestApp& app) {
        app.accessibility->trusted = false;
        EXPECT_TRUE(ensure_floating_window(app.handle()));
        EXPECT_TRUE(app.windows->show_window(kFloatingLabel));
    };
    TestApp direct;
    arrange(direct);
    trigger_process_selected_text(direct.handle());

    TestApp app;
    arrange(app);
    on_tray_menu_event(app.handle(), "process_text");
    app.facilities->runtime->wait_idle();
    EXPECT_EQ(app.events->emitted(), direct.events->emitted());
    EXPECT_EQ(calls(app), calls(direct));
}

TEST(Tray, SecondLaunchRaisesTheSettingsWindow) {
    TestApp app;
    on_second_instance(app.handle(), {"--flag", "file"}, "/tmp");
    EXPECT_TRUE(app.windows->find_window(kSettingsLabel));
    {
        std::lock_guard lock(app.windows->mutex);
        app.windows->windows.at(kSettingsLabel).minimized = true;
        app.windows->windows.at(kSettingsLabel).visible = false;
    }
    on_second_instance(app.handle(), {}, "");
    std::lock_guard lock(app.windows->mutex);
    const auto& window = app.windows->windows.at(kSettingsLabel);
    EXPECT_FALSE(window.minimized);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.focused);
}

TEST(Tray, SecondLaunchWithToggleIsTheHotkeyPress) {
    auto arrange = [](TestApp& app) {
        app.accessibility->trusted = false;
        EXPECT_TRUE(ensure_floating_window(app.handle()));
    };
    TestApp pressed;
    arrange(pressed);
    on_hotkey_event(pressed.handle(), ShortcutState::Pressed);
    pressed.facilities->runtime->wait_idle();
    ASSERT_FALSE(pressed.events->emitted().empty());

    TestApp app;
    arrange(app);
    on_second_instance(app.handle(), {"/usr/bin/wordlark", "--toggle"}, "/tmp");
    app.facilities->runtime->wait_idle();
    EXPECT_EQ(app.events->emitted(), pressed.events->emitted());
    EXPECT_EQ(calls(app), calls(pressed));
    EXPECT_FALSE(app.windows->find_window(kSettingsLabel));

    // A second toggle hides the popup again, as a second press does.
    ASSERT_TRUE(app.windows->show_window(kFloatingLabel));
    on_second_instance(app.handle(), {"wordlark", "--toggle"}, "/tmp");
    app.facilities->runtime->wait_idle();
    std::lock_guard lock(app.windows->mutex);
    EXPECT_FALSE(app.windows->windows.at(kFloatingLabel).visible);
}
