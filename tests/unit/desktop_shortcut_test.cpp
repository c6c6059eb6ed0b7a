#include <gtest/gtest.h>

#include "commands/stores/store_access.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

struct Case {
    const char* name;
    bool offered;
    bool refuses;
    bool bound_before;
    nlohmann::json call; // the command and its arguments
    nlohmann::json reply;
};

const nlohmann::json kUnbound = {
    {"offered", true}, {"desktop", "GNOME"}, {"bound", false}, {"binding", ""}, {"command", ""}};
// The fake writes the normalised stored hotkey as the binding and the launch switch as the command.
const nlohmann::json kBound = {{"offered", true},
                               {"desktop", "GNOME"},
                               {"bound", true},
                               {"binding", "CmdOrCtrl+Alt+K"},
                               {"command", "--toggle"}};

nlohmann::json with_error(nlohmann::json reply, const char* error) {
    reply["error"] = error;
    return reply;
}

} // namespace

TEST(DesktopShortcut, IsWrittenAndRemovedOnlyWhenAsked) {
    const std::vector<Case> cases = {
        {"no such thing on this desktop",
         false,
         false,
         false,
         {{"get_desktop_shortcut", {}}},
         {{"offered", false}}},
        {"asking where there is none",
         false,
         false,
         false,
         {{"set_desktop_shortcut", {{"enabled", true}}}},
         {{"offered", false}, {"error", "this desktop keeps no shortcuts of ours"}}},
        {"offered, not written", true, false, false, {{"get_desktop_shortcut", {}}}, kUnbound},
        {"written with the stored hotkey",
         true,
         false,
         false,
         {{"set_desktop_shortcut", {{"enabled", true}}}},
         kBound},
        {"written already", true, false, true, {{"get_desktop_shortcut", {}}}, kBound},
        {"removed", true, false, true, {{"set_desktop_shortcut", {{"enabled", false}}}}, kUnbound},
        {"the desktop refuses the write",
         true,
         true,
         false,
         {{"set_desktop_shortcut", {{"enabled", true}}}},
         with_error(kUnbound, "the desktop's settings cannot be written")},
        {"the desktop refuses the removal",
         true,
         true,
         true,
         {{"set_desktop_shortcut", {{"enabled", false}}}},
         with_error(kBound, "the desktop's settings cannot be written")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        auto store = store_load(app.handle(), open_settings_store(app.handle()));
        ASSERT_TRUE(store);
        (*store)->store_set("hotkey", "CommandOrControl+Alt+K");
        if (c.offered)
            app.shortcuts->desktop = c.bound_before
                                         ? DesktopShortcut{"GNOME", true, "CmdOrCtrl+Alt+K", "--toggle"}
                                         : DesktopShortcut{"GNOME"};
        app.shortcuts->desktop_refuses = c.refuses;
        const auto call = c.call.begin();
        auto reply = invoke(app.handle(), call.key(), call.value());
        ASSERT_TRUE(reply) << reply.error().message;
        EXPECT_EQ(*reply, c.reply);
    }
}
