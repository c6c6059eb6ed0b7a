#include <gtest/gtest.h>

#include "commands/stores/store_access.h"
#include "commands/windows/app_windows.h"
#include "commands/windows/window_commands.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

std::vector<std::string> calls(TestApp& app) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->calls;
}

bool exists(TestApp& app, const std::string& label) { return app.windows->find_window(label); }

bool visible(TestApp& app, const std::string& label) {
    std::lock_guard lock(app.windows->mutex);
    return app.windows->windows.at(label).visible;
}

void store_value(TestApp& app, const std::string& key, nlohmann::json value) {
    auto store = store_load(app.handle(), open_settings_store(app.handle()));
    ASSERT_TRUE(store);
    (*store)->store_set(key, std::move(value));
}

} // namespace

TEST(Windows, OptionsOfTheTwoWindows) {
    auto floating = floating_window_options();
    EXPECT_EQ(floating.label, "floating");
    EXPECT_EQ(floating.page, "index.html#floating");
    EXPECT_EQ(floating.title, "Wordlark");
    EXPECT_EQ(std::tie(floating.width, floating.height), std::make_tuple(360, 420));
    EXPECT_EQ(std::tie(floating.min_width, floating.min_height), std::make_tuple(300, 400));
    EXPECT_EQ(floating.max_width, 800);
    EXPECT_EQ(floating.max_height, 1000);
    EXPECT_FALSE(floating.visible);
    EXPECT_FALSE(floating.decorations);
    EXPECT_TRUE(floating.resizable);
    EXPECT_TRUE(floating.transparent);
    EXPECT_TRUE(floating.always_on_top);
    EXPECT_TRUE(floating.shadow);
    EXPECT_TRUE(floating.skip_taskbar);
    EXPECT_FALSE(floating.centered);
    EXPECT_TRUE(floating.hide_on_close); // it exists for the whole run

    auto settings = settings_window_options();
    EXPECT_EQ(settings.label, "settings");
    EXPECT_EQ(settings.page, "index.html#settings");
    EXPECT_EQ(settings.title, "Wordlark Settings");
    EXPECT_EQ(std::tie(settings.width, settings.height), std::make_tuple(700, 620));
    EXPECT_EQ(std::tie(settings.min_width, settings.min_height), std::make_tuple(500, 450));
    EXPECT_FALSE(settings.max_width);
    EXPECT_FALSE(settings.max_height);
    EXPECT_TRUE(settings.visible);
    EXPECT_TRUE(settings.decorations);
    EXPECT_TRUE(settings.resizable);
    EXPECT_FALSE(settings.transparent);
    EXPECT_FALSE(settings.always_on_top);
    EXPECT_TRUE(settings.centered);
    EXPECT_FALSE(settings.skip_taskbar);
    EXPECT_FALSE(settings.hide_on_close); // closing it destroys it
}

TEST(Windows, FloatingWindowIsCreatedOnce) {
    TestApp app;
    ASSERT_TRUE(ensure_floating_window(app.handle()));
    ASSERT_TRUE(ensure_floating_window(app.handle()));
    EXPECT_EQ(calls(app), std::vector<std::string>{"create floating"});
    EXPECT_FALSE(visible(app, "floating"));

    TestApp refused;
    refused.windows->fail_create = true;
    auto result = ensure_floating_window(refused.handle());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "window creation refused");
}

TEST(Windows, SettingsWindowLifecycleSwitchesTheTaskbarMode) {
    TestApp app;
    app.windows->policy = ActivationPolicy::Accessory;
    show_settings_window(app.handle());
    EXPECT_EQ(calls(app), (std::vector<std::string>{"policy regular", "create settings"}));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Regular);

    // A minimised window is raised, not created again, and the mode is left alone.
    {
        std::lock_guard lock(app.windows->mutex);
        app.windows->windows.at("settings").minimized = true;
        app.windows->windows.at("settings").visible = false;
        app.windows->calls.clear();
    }
    show_settings_window(app.handle());
    EXPECT_EQ(calls(app),
              (std::vector<std::string>{"unminimize settings", "show settings", "focus settings"}));
    {
        std::lock_guard lock(app.windows->mutex);
        const auto& window = app.windows->windows.at("settings");
        EXPECT_FALSE(window.minimized);
        EXPECT_TRUE(window.visible);
        EXPECT_TRUE(window.focused);
    }

    // Destroying it (here by the user) goes back to menu-bar mode; the next call creates it anew.
    ASSERT_TRUE(app.windows->close_window("settings"));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Accessory);
    show_settings_window(app.handle());
    EXPECT_TRUE(exists(app, "settings"));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Regular);
}

TEST(Windows, FailedSettingsWindowLeavesRegularMode) {
    TestApp app;
    app.windows->policy = ActivationPolicy::Accessory;
    app.windows->fail_create = true;
    show_settings_window(app.handle());
    EXPECT_FALSE(exists(app, "settings"));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Regular);
}

TEST(Windows, SettingsWindowIgnoresEventsOtherThanDestroyed) {
    TestApp app;
    show_settings_window(app.handle());
    for (auto event : {WindowEvent::FocusGained, WindowEvent::FocusLost})
        app.windows->deliver("settings", event);
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Regular);
}

TEST(Windows, FocusLossHidesTheFloatingWindowUnlessItMustStay) {
    struct Case {
        std::string name;
        std::optional<nlohmann::json> sticky; // the stored stickyTooltip, none for a missing key
        bool capturing;
        WindowEvent event;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"no setting", std::nullopt, false, WindowEvent::FocusLost, false},
        {"sticky true", true, false, WindowEvent::FocusLost, true},
        {"sticky false", false, false, WindowEvent::FocusLost, false},
        {"sticky as the text true", "true", false, WindowEvent::FocusLost, false},
        {"sticky as a number", 1, false, WindowEvent::FocusLost, false},
        {"sticky null", nullptr, false, WindowEvent::FocusLost, false},
        {"a capture runs", false, true, WindowEvent::FocusLost, true},
        {"a capture runs, no setting", std::nullopt, true, WindowEvent::FocusLost, true},
        {"focus gained", false, false, WindowEvent::FocusGained, true},
        {"destroyed", false, false, WindowEvent::Destroyed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        if (c.sticky)
            store_value(app, "stickyTooltip", *c.sticky);
        ASSERT_TRUE(ensure_floating_window(app.handle()));
        ASSERT_TRUE(app.windows->show_window("floating"));
        get_app_state(app.handle()).capture_in_progress.set(c.capturing);
        app.windows->deliver("floating", c.event);
        EXPECT_EQ(visible(app, "floating"), c.stays);
    }
}

TEST(Windows, FocusLossHidesWhenTheStoreCannotBeOpened) {
    TestApp app;
    ASSERT_TRUE(ensure_floating_window(app.handle()));
    ASSERT_TRUE(app.windows->show_window("floating"));
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "relative", 1);
    unsetenv("HOME");
    app.windows->deliver("floating", WindowEvent::FocusLost);
    setenv("HOME", home.c_str(), 1);
    EXPECT_FALSE(visible(app, "floating"));
}

TEST(WindowCommands, HideAndCloseReplyNullWithOrWithoutWindows) {
    TestApp app;
    for (auto command : {"hide_floating", "close_settings_window"}) {
        auto reply = invoke(app.handle(), command, nlohmann::json::object());
        ASSERT_TRUE(reply) << reply.error().message;
        EXPECT_EQ(*reply, nullptr);
    }
    EXPECT_TRUE(calls(app).empty());

    ASSERT_TRUE(ensure_floating_window(app.handle()));
    ASSERT_TRUE(app.windows->show_window("floating"));
    show_settings_window(app.handle());
    app.windows->policy = ActivationPolicy::Regular;

    EXPECT_EQ(*invoke(app.handle(), "hide_floating", nlohmann::json::object()), nullptr);
    EXPECT_FALSE(visible(app, "floating"));
    EXPECT_EQ(*invoke(app.handle(), "close_settings_window", nlohmann::json::object()), nullptr);
    EXPECT_FALSE(exists(app, "settings"));
    EXPECT_TRUE(exists(app, "floating"));
    EXPECT_EQ(app.windows->policy, ActivationPolicy::Accessory);
}

TEST(WindowCommands, OpenSettingsNavigatesOnlyWhenATabIsGiven) {
    struct Case {
        nlohmann::json args;
        std::optional<std::string> tab;
    };
    const std::vector<Case> cases = {
        {{{"tab", "prompts"}}, "prompts"},         {{{"tab", ""}}, ""},
        {{{"tab", "no-such-tab"}}, "no-such-tab"}, {nlohmann::json::object(), std::nullopt},
        {{{"tab", nullptr}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        TestApp app;
        auto reply = invoke(app.handle(), "open_settings", c.args);
        ASSERT_TRUE(reply) << reply.error().message;
        EXPECT_EQ(*reply, nullptr);
        EXPECT_TRUE(exists(app, "settings"));
        app.facilities->runtime->wait_idle();
        auto emitted = app.events->emitted();
        if (c.tab) {
            ASSERT_EQ(emitted.size(), 1u);
            EXPECT_EQ(emitted[0].first, "navigate-to-tab");
            EXPECT_EQ(emitted[0].second, nlohmann::json(*c.tab));
        } else {
            EXPECT_TRUE(emitted.empty());
        }
    }
}

TEST(WindowCommands, OpenSettingsRaisesAnExistingWindow) {
    TestApp app;
    show_settings_window(app.handle());
    {
        std::lock_guard lock(app.windows->mutex);
        app.windows->windows.at("settings").minimized = true;
        app.windows->calls.clear();
    }
    EXPECT_EQ(*invoke(app.handle(), "open_settings", nlohmann::json::object()), nullptr);
    EXPECT_EQ(calls(app),
              (std::vector<std::string>{"unminimize settings", "show settings", "focus settings"}));
}

TEST(WindowCommands, TabMessageIsDroppedWhenTheWindowIsGoneByThen) {
    TestApp app;
    navigate_to_tab_task(app.handle(), "general");
    EXPECT_TRUE(app.events->emitted().empty());
}
