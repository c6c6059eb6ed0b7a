#include <gtest/gtest.h>

#include <map>

#include "configuration/context.h"
#include "shell/access_check.h"

using namespace wordlark;

namespace {

AccessCheck the_grant() {
    auto context = build_app_context();
    EXPECT_TRUE(context.ok());
    auto check = AccessCheck::from_capability(context->capability);
    EXPECT_TRUE(check.ok()) << check.error().message;
    return *check;
}

// The operations the two windows are granted, by facility, with the count each facility must have.
const std::map<std::string, std::pair<std::size_t, std::vector<std::string>>>& granted_by_facility() {
    static const std::map<std::string, std::pair<std::size_t, std::vector<std::string>>> table = {
        {"event", {4, {"emit", "emit_to", "listen", "unlisten"}}},
        {"dialog", {4, {"message", "confirm", "open", "save"}}},
        {"window",
         {33,
          {"get_all_windows",
           "scale_factor",
           "inner_position",
           "outer_position",
           "inner_size",
           "outer_size",
           "is_fullscreen",
           "is_minimized",
           "is_maximized",
           "is_focused",
           "is_decorated",
           "is_resizable",
           "is_maximizable",
           "is_minimizable",
           "is_closable",
           "is_visible",
           "is_enabled",
           "title",
           "current_monitor",
           "primary_monitor",
           "available_monitors",
           "monitor_from_point",
           "cursor_position",
           "theme",
           "is_always_on_top",
           "internal_toggle_maximize",
           "close",
           "hide",
           "show",
           "set_focus",
           "set_position",
           "set_size",
           "start_dragging"}}},
        {"clipboard", {4, {"read_text", "write_text", "write_html", "read_image"}}},
        {"store", {5, {"load", "get", "set", "save", "delete"}}},
        {"opener", {2, {"open_url", "open_path"}}},
        {"shell", {2, {"open", "execute"}}},
        {"global_shortcut", {4, {"register", "unregister", "unregister_all", "is_registered"}}},
        {"menu",
         {22,
          {"new",
           "append",
           "prepend",
           "insert",
           "remove",
           "remove_at",
           "items",
           "get",
           "popup",
           "create_default",
           "set_as_app_menu",
           "set_as_window_menu",
           "text",
           "set_text",
           "is_enabled",
           "set_enabled",
           "set_accelerator",
           "set_as_windows_menu",
           "set_as_help_menu",
           "is_checked",
           "set_checked",
           "set_icon"}}},
        {"tray",
         {11,
          {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
           "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click"}}},
        {"path",
         {8,
          {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
           "is_absolute"}}},
        {"app",
         {7,
          {"name", "version", "identifier", "bundle_type", "shell_version", "register_listener",
           "remove_listener"}}},
        {"image", {5, {"new", "from_bytes", "from_path", "rgba", "size"}}},
        {"webview", {4, {"get_all_webviews", "position", "size", "internal_toggle_devtools"}}},
        {"resources", {1, {"close"}}},
    };
    return table;
}

} // namespace

TEST(AccessCheck, TheCapabilityGrantsExactlyTheOperationsOfBothWindows) {
    auto check = the_grant();
    EXPECT_EQ(check.windows(), (std::set<std::string>{"floating", "settings"}));
    std::set<std::string> expected;
    std::size_t total = 0;
    for (const auto& [facility, entry] : granted_by_facility()) {
        const auto& [count, operations] = entry;
        EXPECT_EQ(operations.size(), count) << facility;
        total += count;
        for (const auto& operation : operations)
            expected.insert(facility + "." + operation);
    }
    EXPECT_EQ(total, 116u);
    EXPECT_EQ(expected.size(), 116u) << "an operation is listed twice";
    EXPECT_EQ(check.operations(), expected);
}

TEST(AccessCheck, DecidesByOperationWindowAndPage) {
    auto check = the_grant();
    struct Case {
        std::string operation;
        std::string window;
        bool local;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"event.listen", "floating", true, true},
        {"event.listen", "settings", true, true},
        {"event.unlisten", "settings", true, true},
        {"dialog.message", "floating", true, true},
        {"dialog.message", "settings", true, true},
        {"dialog.confirm", "floating", true, true},
        {"dialog.confirm", "settings", true, true},
        {"dialog.ask", "floating", true, false},
        {"dialog.ask", "settings", true, false},
        {"window.start_dragging", "floating", true, true},
        {"window.internal_toggle_maximize", "floating", true, true},
        {"window.set_size", "settings", true, true},
        {"window.maximize", "floating", true, false},
        {"window.set_always_on_top", "floating", true, false},
        {"window.minimize", "settings", true, false},
        {"store.set", "settings", true, true},
        {"store.clear", "settings", true, false},
        {"store.reset", "floating", true, false},
        {"shell.execute", "floating", true, true},
        {"shell.spawn", "floating", true, false},
        {"shell.kill", "settings", true, false},
        {"opener.open_url", "floating", true, true},
        {"opener.reveal_item_in_dir", "settings", true, false},
        {"clipboard.clear", "floating", true, false},
        {"clipboard.write_image", "floating", true, false},
        {"global_shortcut.register_all", "settings", true, false},
        // A window without a grant, and pages that are not ours, get nothing.
        {"event.listen", "other", true, false},
        {"dialog.message", "", true, false},
        {"window.start_dragging", "Floating", true, false},
        {"event.listen", "floating", false, false},
        {"dialog.confirm", "settings", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation + " from " + c.window + (c.local ? "" : " (remote page)"));
        auto outcome = check.check(c.operation, c.window, c.local);
        EXPECT_EQ(outcome.ok(), c.allowed);
        if (!outcome) {
            EXPECT_NE(outcome.error().message.find(c.operation), std::string::npos)
                << outcome.error().message;
        }
    }
}

TEST(AccessCheck, RefusesUnusableCapabilities) {
    const std::vector<std::string> broken = {
        R"([])",
        R"({"local": true, "permissions": []})",
        R"({"windows": ["floating"], "local": true})",
        R"({"windows": ["floating"], "permissions": ["event.listen"]})",
        R"({"windows": ["floating"], "local": "yes", "permissions": []})",
        R"({"windows": [1], "local": true, "permissions": []})",
        R"({"windows": ["floating"], "local": true, "permissions": ["event.listen", "event.listen"]})",
        R"({"windows": ["floating"], "local": true, "permissions": [""]})",
    };
    for (const auto& text : broken)
        EXPECT_FALSE(AccessCheck::from_capability(nlohmann::json::parse(text)).ok()) << text;
}

TEST(AccessCheck, ShellOperationsAreTheNamesWithAFacility) {
    for (const char* name : {"event.listen", "dialog.ask", "a.b"})
        EXPECT_TRUE(is_shell_operation(name)) << name;
    for (const char* name : {"get_settings", "open_url", "get_setting", ""})
        EXPECT_FALSE(is_shell_operation(name)) << name;
}
