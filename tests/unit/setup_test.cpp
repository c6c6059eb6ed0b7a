#include <gtest/gtest.h>

#include <set>

#include "app/setup.h"
#include "app/start_line.h"
#include "app/tray.h"
#include "commands/stores/store_access.h"
#include "commands/windows/app_windows.h"
#include "support/fake_programs.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

// Puts the tray's and the shortcut's moments into the window journal, so that one list shows the order.
void journal_everything(TestApp& app) {
    app.tray->on_create = [w = app.windows.get()] {
        std::lock_guard lock(w->mutex);
        w->calls.push_back("tray");
    };
    app.shortcuts->on_register = [w = app.windows.get()](const std::string& accelerator) {
        std::lock_guard lock(w->mutex);
        w->calls.push_back("hotkey " + accelerator);
    };
}

std::vector<std::string> calls(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->calls;
}

std::optional<std::string> active_hotkey(TestApp& app) {
    std::lock_guard lock(app.shortcuts->mutex);
    return app.shortcuts->active;
}

} // namespace

TEST(Setup, RunsItsStepsInOrder) {
    TestApp app;
    journal_everything(app);
    ASSERT_TRUE(setup_app(app.handle()));
    EXPECT_EQ(calls(app), (std::vector<std::string>{"policy accessory", "tray", "create floating",
                                                    "hotkey CmdOrCtrl+Shift+Space"}));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Accessory);

    ASSERT_TRUE(app.tray->tray);
    const auto& tray = *app.tray->tray;
    EXPECT_EQ(tray.tooltip, "Wordlark - AI Text Enhancement");
    EXPECT_FALSE(tray.icon_is_template);
    EXPECT_EQ(tray.icon.width, 32);
    EXPECT_EQ(tray.icon.pixels, app.handle().context().default_window_icon->pixels);
    EXPECT_EQ(tray.menu.size(), tray_menu_items().size());
    ASSERT_TRUE(tray.on_icon_event);
    ASSERT_TRUE(tray.on_menu_event);

    // The handlers given to the tray are the program's.
    tray.on_icon_event({TrayIconEventKind::Click, MouseButton::Left, ButtonState::Up});
    EXPECT_TRUE(app.windows->find_window(kSettingsLabel));
    ASSERT_TRUE(app.windows->close_window(kSettingsLabel));
    tray.on_menu_event("open_settings");
    EXPECT_TRUE(app.windows->find_window(kSettingsLabel));
}

TEST(Setup, FailuresThatStopStartUp) {
    struct Case {
        std::string name;
        std::function<void(TestApp&)> arrange;
        std::string error;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"the tray cannot be made",
         [](TestApp& app) { app.tray->fail = true; },
         "no tray",
         {"policy accessory", "tray"}},
        {"the floating window cannot be made",
         [](TestApp& app) { app.windows->fail_create = true; },
         "window creation refused",
         {"policy accessory", "tray", "create floating"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        journal_everything(app);
        c.arrange(app);
        auto result = setup_app(app.handle());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.error);
        EXPECT_EQ(calls(app), c.calls);
        EXPECT_FALSE(active_hotkey(app));
    }
}

TEST(Setup, FailuresThatDoNotStopStartUp) {
    TestApp policy;
    policy.windows->fail_policy = true;
    EXPECT_TRUE(setup_app(policy.handle()));
    EXPECT_EQ(active_hotkey(policy), "CmdOrCtrl+Shift+Space");

    TestApp refused;
    refused.shortcuts->refused.insert("CmdOrCtrl+Shift+Space");
    EXPECT_TRUE(setup_app(refused.handle()));
    EXPECT_FALSE(active_hotkey(refused));
    EXPECT_TRUE(refused.tray->tray);
    EXPECT_TRUE(refused.windows->find_window(kFloatingLabel));
}

// A stored text that cannot be registered must not leave the user without a hotkey: the default stands in
// for it, the stored text stays for the settings window to show, and one log line says what happened.
TEST(Setup, TheDefaultStandsInForAStoredHotkeyThatFails) {
    struct Case {
        std::string name;
        std::string stored;
        std::set<std::string> refused;
        std::vector<std::string> registered;
        std::optional<std::string> active;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"a stored text that registers", "Ctrl+Alt+K", {}, {"Ctrl+Alt+K"}, "Ctrl+Alt+K", {}},
        {"an unreadable stored text",
         "Shift+NoSuchKey",
         {"Shift+NoSuchKey"},
         {"Shift+NoSuchKey", "CmdOrCtrl+Shift+Space"},
         "CmdOrCtrl+Shift+Space",
         {"setup_app: cannot register \"Shift+NoSuchKey\" (refused: Shift+NoSuchKey), CmdOrCtrl+Shift+Space "
          "stands in for it"}},
        {"the default refused too",
         "Ctrl+Alt+K",
         {"Ctrl+Alt+K", "CmdOrCtrl+Shift+Space"},
         {"Ctrl+Alt+K", "CmdOrCtrl+Shift+Space"},
         std::nullopt,
         {"setup_app: cannot register \"Ctrl+Alt+K\" (refused: Ctrl+Alt+K), nor CmdOrCtrl+Shift+Space "
          "(refused: CmdOrCtrl+Shift+Space), no hotkey"}},
        {"the stored default refused is not tried twice",
         "CommandOrControl+Shift+Space",
         {"CmdOrCtrl+Shift+Space"},
         {"CmdOrCtrl+Shift+Space"},
         std::nullopt,
         {"setup_app: cannot register \"CommandOrControl+Shift+Space\" (refused: CmdOrCtrl+Shift+Space), no "
          "hotkey"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        auto store = store_load(app.handle(), open_settings_store(app.handle()));
        ASSERT_TRUE(store);
        (*store)->store_set("hotkey", c.stored);
        app.shortcuts->refused = c.refused;
        ASSERT_TRUE(setup_app(app.handle()));
        {
            std::lock_guard lock(app.shortcuts->mutex);
            EXPECT_EQ(app.shortcuts->registered, c.registered);
        }
        EXPECT_EQ(active_hotkey(app), c.active);
        EXPECT_EQ((*store)->store_get("hotkey"), c.stored);
        EXPECT_EQ(read_log_messages(app.handle()), c.log);
    }
}

TEST(Setup, HotkeyComesFromTheStore) {
    struct Case {
        std::string name;
        std::optional<nlohmann::json> stored;
        std::string registered;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "CmdOrCtrl+Shift+Space"},
        {"a number", 5, "CmdOrCtrl+Shift+Space"},
        {"null", nullptr, "CmdOrCtrl+Shift+Space"},
        {"an array", nlohmann::json::array({"Ctrl+A"}), "CmdOrCtrl+Shift+Space"},
        {"long names", "CommandOrControl+Alt+W", "CmdOrCtrl+Alt+W"},
        {"short names", "Ctrl+Shift+K", "Ctrl+Shift+K"},
        {"empty text", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        auto store = store_load(app.handle(), open_settings_store(app.handle()));
        ASSERT_TRUE(store);
        if (c.stored)
            (*store)->store_set("hotkey", *c.stored);
        ASSERT_TRUE(setup_app(app.handle()));
        {
            std::lock_guard lock(app.shortcuts->mutex);
            EXPECT_EQ(app.shortcuts->registered, std::vector<std::string>{c.registered});
        }
        // The stored setting keeps what it held.
        EXPECT_EQ((*store)->store_get("hotkey"), c.stored);
    }
}

TEST(Setup, UnreadableStoreGivesTheDefaultHotkey) {
    TestApp app;
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "relative", 1);
    unsetenv("HOME");
    auto result = setup_app(app.handle());
    setenv("HOME", home.c_str(), 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(active_hotkey(app), "CmdOrCtrl+Shift+Space");
}

TEST(StartLine, NamesTheHotkeyAsTyped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CmdOrCtrl+Shift+Space", "Ctrl+Shift+Space"},
        {"CommandOrControl+Alt+k", "Ctrl+Alt+K"},
        {"Option+Cmd+F5", "Alt+Super+F5"},
        {"Shift+Control+a", "Ctrl+Shift+A"},
        {"super+plus", "Super+Equal"},
        {"Ctrl+Shift+;", "Ctrl+Shift+Semicolon"},
        {"Ctrl+Nope", "Ctrl+Nope"},
        {"", ""},
    };
    for (const auto& [accelerator, typed] : cases)
        EXPECT_EQ(hotkey_as_typed(accelerator), typed) << accelerator;
    EXPECT_EQ(start_line("CmdOrCtrl+Shift+Space", true),
              "Wordlark is running. Select some text and press Ctrl+Shift+Space. The tray icon opens the "
              "settings, and so does starting Wordlark again.");
    EXPECT_EQ(start_line("Ctrl+Nope", false),
              "Wordlark is running. The hotkey Ctrl+Nope could not be registered. The tray icon opens the "
              "settings, and so does starting Wordlark again.");
}
