// Drives the Wayland session's protocol clients for the desktop tests, one step per launch, and prints
// one JSON object on standard output:
//   wayland_probe globals                    {"globals": ["wl_seat", ...]}
//   wayland_probe abilities                  {"reads_selection": B, "types_keys": B, "lists_windows": B,
//                                            "global_shortcuts": B, "missing": [TEXT...]}
//   wayland_probe read primary|clipboard     {"text": TEXT} or {"text": null}
//   wayland_probe types primary|clipboard    {"types": [TYPE...]}
//   wayland_probe own primary|clipboard TEXT {"owned": true}, then serves TEXT until another client takes
//                                            the selection ({"lost": true}) or standard input closes
//   wayland_probe front                      {"app_id": ID, "title": TITLE} or {"app_id": null}
//   wayland_probe activate APP_ID            {"activated": true}
//   wayland_probe keys [MODIFIER...] KEY     types it as the program does: {"pressed": KEY, "way": HOW}
//   wayland_probe keyboard                   {"keyboard": ORIGIN}, then holds a keyboard on the seat until
//                                            standard input closes: a headless seat has none of its own,
//                                            and without one no window gets the keyboard focus
//   wayland_probe hotkey ACCELERATOR         registers the hotkey with the portal's GlobalShortcuts:
//                                            {"registered": true} or {"error": TEXT}, then {"pressed": true}
//                                            at each press until standard input closes; a line of input
//                                            registers that accelerator instead
//   wayland_probe gnome-shortcut show|bind ACCELERATOR|hotkey ACCELERATOR|remove
//                                            the hotkey as GNOME's custom shortcut: written on the user's
//                                            word (bind), rewritten by a registered hotkey, removed:
//                                            {"bound": B, "binding": KEYS, "command": COMMAND}
//   wayland_probe popup wayland|gtk          a window with the popup's options, as the Wayland or GTK's
//                                            own window rules prepare it: {"shown": true} once mapped, then
//                                            kept until standard input closes
// A failure prints {"error": TEXT} and ends with status 1.
#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <glib-unix.h>

#include "session/wayland/abilities.h"
#include "session/wayland/data_control.h"
#include "session/wayland/gnome_shortcuts.h"
#include "session/wayland/key_typer.h"
#include "session/wayland/main_loop_watch.h"
#include "session/wayland/portal_shortcuts.h"
#include "session/wayland/toplevels.h"
#include "session/wayland/virtual_keyboard.h"
#include "session/wayland/wayland_connection.h"
#include "session/wayland/wayland_window_rules.h"

using namespace wordlark;
using namespace wordlark::wayland;
using nlohmann::json;

namespace {

int say(const json& line) {
    std::cout << line.dump() << std::endl;
    return 0;
}

int fail(const std::string& message) {
    say({{"error", message}});
    return 1;
}

Selection selection_named(const std::string& name) {
    return name == "primary" ? Selection::Primary : Selection::Clipboard;
}

bool input_closed() {
    pollfd in{0, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0)
        return false;
    char c;
    return ::read(0, &c, 1) <= 0;
}

struct Serving {
    DataControl* control;
    Selection which;
    GMainLoop* loop;
};

gboolean check_owner(gpointer data) {
    auto* serving = static_cast<Serving*>(data);
    if (serving->control->owns(serving->which))
        return G_SOURCE_CONTINUE;
    say({{"lost", true}});
    g_main_loop_quit(serving->loop);
    return G_SOURCE_REMOVE;
}

gboolean on_input(gint, GIOCondition, gpointer loop);

// Serves the selection from the main loop, as the program does, until it is taken or input closes.
int serve(Connection& connection, DataControl& control, Selection which) {
    say({{"owned", true}});
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Serving serving{&control, which, loop};
    {
        MainLoopWatch watch(connection);
        guint input = g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), &on_input, loop);
        guint owner = g_timeout_add(50, &check_owner, &serving);
        g_main_loop_run(loop);
        g_source_remove(input);
        if (control.owns(which))
            g_source_remove(owner);
    }
    g_main_loop_unref(loop);
    return 0;
}

gboolean on_input(gint, GIOCondition, gpointer loop) {
    char c;
    if (::read(0, &c, 1) <= 0)
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

struct Hotkey {
    Shortcuts* shortcuts;
    GMainLoop* loop;
    std::string pending;
};

void register_and_say(Hotkey& hotkey, const std::string& accelerator) {
    auto registered = hotkey.shortcuts->register_global_shortcut(accelerator, [](ShortcutState state) {
        if (state == ShortcutState::Pressed)
            say({{"pressed", true}});
    });
    say(registered ? json{{"registered", true}} : json{{"error", registered.error().message}});
}

gboolean on_accelerator(gint, GIOCondition, gpointer data) {
    auto* hotkey = static_cast<Hotkey*>(data);
    char buffer[256];
    ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) {
        g_main_loop_quit(hotkey->loop);
        return G_SOURCE_REMOVE;
    }
    hotkey->pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = hotkey->pending.find('\n')) != std::string::npos;) {
        std::string accelerator = hotkey->pending.substr(0, end);
        hotkey->pending.erase(0, end + 1);
        register_and_say(*hotkey, accelerator);
    }
    return G_SOURCE_CONTINUE;
}

int hotkey(const std::string& accelerator) {
    auto shortcuts = make_portal_shortcuts();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Hotkey state{shortcuts.get(), loop, {}};
    register_and_say(state, accelerator);
    guint input = g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), &on_accelerator, &state);
    g_main_loop_run(loop);
    g_source_remove(input);
    g_main_loop_unref(loop);
    return 0;
}

int gnome_shortcut(const std::vector<std::string>& args) {
    auto shortcuts = make_gnome_shortcuts();
    const std::string& what = args.size() > 1 ? args[1] : "";
    const std::string& accelerator = args.size() > 2 ? args[2] : "";
    Result<DesktopShortcut> done = make_error("no such step");
    if (what == "show")
        done = *shortcuts->desktop_shortcut();
    else if (what == "bind")
        done = shortcuts->bind_desktop_shortcut(accelerator, "--toggle");
    else if (what == "remove")
        done = shortcuts->remove_desktop_shortcut();
    else if (what == "hotkey") {
        if (auto registered = shortcuts->register_global_shortcut(accelerator, nullptr); !registered)
            return fail(registered.error().message);
        done = *shortcuts->desktop_shortcut();
    }
    if (!done)
        return fail(done.error().message);
    return say({{"bound", done->bound}, {"binding", done->binding}, {"command", done->command}});
}

int popup(const std::string& rules_name) {
    gtk_init(nullptr, nullptr);
    std::unique_ptr<WindowRules> rules;
    if (rules_name == "wayland")
        rules = std::make_unique<WaylandWindowRules>();
    else
        rules = std::make_unique<gtk::GtkWindowRules>();
    WindowOptions options{
        .label = "floating", .width = 360, .height = 420, .decorations = false, .always_on_top = true};
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    rules->prepare(GTK_WINDOW(window), options);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), options.width, options.height);
    g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         say({{"shown", true}});
                         return FALSE;
                     }),
                     nullptr);
    gtk_widget_show_all(window);
    g_unix_fd_add(
        STDIN_FILENO, G_IO_IN,
        [](gint, GIOCondition, gpointer) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    gtk_main();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail("usage: wayland_probe STEP ...");
    auto connection = Connection::open();
    if (!connection)
        return fail(connection.error().message);
    Connection& wayland = **connection;
    const std::string& step = args[0];

    if (step == "globals") {
        json names = json::array();
        for (const auto& global : wayland.globals())
            names.push_back(global.interface);
        return say({{"globals", names}});
    }
    if (step == "abilities") {
        auto found = wayland_abilities(wayland);
        return say({{"reads_selection", found.reads_selection},
                    {"types_keys", found.types_keys},
                    {"lists_windows", found.lists_windows},
                    {"global_shortcuts", found.global_shortcuts},
                    {"missing", found.missing}});
    }
    if (step == "read" || step == "own" || step == "types") {
        auto control = DataControl::create(wayland);
        if (!control)
            return fail(control.error().message);
        Selection which = selection_named(args.size() > 1 ? args[1] : "");
        if (step == "own") {
            if (auto set = (*control)->set_text(which, args.size() > 2 ? args[2] : ""); !set)
                return fail(set.error().message);
            return serve(wayland, **control, which);
        }
        if (step == "types") {
            auto types = (*control)->offered_types(which);
            if (!types)
                return fail(types.error().message);
            return say({{"types", *types}});
        }
        auto text = (*control)->read_text(which);
        if (!text)
            return fail(text.error().message);
        return say({{"text", *text ? json(**text) : json(nullptr)}});
    }
    if (step == "front" || step == "activate") {
        auto toplevels = open_toplevels(wayland);
        if (!toplevels)
            return fail(toplevels.error().message);
        if (step == "activate") {
            if (auto activated = (*toplevels)->activate(args.size() > 1 ? args[1] : ""); !activated)
                return fail(activated.error().message);
            return say({{"activated", true}});
        }
        auto front = (*toplevels)->front_most();
        if (!front)
            return fail(front.error().message);
        if (!*front)
            return say({{"app_id", nullptr}});
        return say({{"app_id", (*front)->app_id}, {"title", (*front)->title}});
    }
    if (step == "hotkey" && args.size() > 1)
        return hotkey(args[1]);
    if (step == "gnome-shortcut")
        return gnome_shortcut(args);
    if (step == "popup")
        return popup(args.size() > 1 ? args[1] : "");
    if (step == "keyboard") {
        auto keyboard = VirtualKeyboard::create(wayland);
        if (!keyboard)
            return fail(keyboard.error().message);
        say({{"keyboard", (*keyboard)->keymap_origin()}});
        while (!input_closed())
            (void)wayland.dispatch_until([] { return false; }, std::chrono::milliseconds(100));
        return 0;
    }
    if (step == "keys" && args.size() > 1) {
        auto typer = open_key_typer(wayland);
        if (!typer)
            return fail(typer.error().message);
        std::vector<std::string> modifiers(args.begin() + 1, args.end() - 1);
        if (auto pressed = (*typer)->press(modifiers, args.back()); !pressed)
            return fail(pressed.error().message);
        return say({{"pressed", args.back()}, {"way", (*typer)->way()}});
    }
    return fail("no step \"" + step + "\"");
}
