// Drives the desk facilities of the GTK shell on their own, for the desktop tests: the global shortcut,
// the tray and the single-instance claim. Commands come on standard input, one a line; what happens is
// printed on standard output, one line each. The program ends when standard input closes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "app/tray.h"
#include "configuration/context.h"
#include "session/x11/x11_session.h"
#include "shell/gtk/facilities.h"
#include "shell/gtk/gtk_main_thread.h"

using namespace wordlark;

namespace {

void say(const std::string& line) { std::cout << line << std::endl; }

const char* name_of(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "Left";
    case MouseButton::Right:
        return "Right";
    case MouseButton::Middle:
        return "Middle";
    }
    return "?";
}

// Calls `on_line` on the main thread for every line of standard input; quits the loop at its end.
void read_commands(std::function<void(const std::string&)> on_line) {
    auto* handler = new std::function<void(const std::string&)>(std::move(on_line));
    GIOChannel* channel = g_io_channel_unix_new(0);
    g_io_add_watch(
        channel, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](GIOChannel* source, GIOCondition, gpointer data) -> gboolean {
            gchar* line = nullptr;
            gsize length = 0;
            GIOStatus status = g_io_channel_read_line(source, &line, &length, nullptr, nullptr);
            if (status != G_IO_STATUS_NORMAL) {
                g_free(line);
                gtk_main_quit();
                return G_SOURCE_REMOVE;
            }
            std::string text(line, length);
            g_free(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            (*static_cast<std::function<void(const std::string&)>*>(data))(text);
            return G_SOURCE_CONTINUE;
        },
        handler);
}

int run_shortcuts(std::shared_ptr<MainThread> main) {
    auto shortcuts = make_x11_shortcuts(main);
    read_commands([shortcuts](const std::string& line) {
        if (line.rfind("register ", 0) == 0) {
            auto result = shortcuts->register_global_shortcut(line.substr(9), [](ShortcutState state) {
                say(state == ShortcutState::Pressed ? "pressed" : "released");
            });
            say(result ? "ok" : "error " + result.error().message);
        } else if (line == "unregister") {
            auto result = shortcuts->unregister_all();
            say(result ? "ok" : "error " + result.error().message);
        } else {
            say("error unknown command");
        }
    });
    say("ready");
    gtk_main();
    return 0;
}

int run_tray(std::shared_ptr<MainThread> main) {
    auto context = build_app_context();
    if (!context) {
        say("error " + context.error().message);
        return 1;
    }
    auto tray = make_status_notifier_tray(main, context->identifier);
    TrayOptions options;
    options.icon = tray_icon_image(context->default_window_icon);
    options.menu = tray_menu_items();
    options.on_menu_event = [](const std::string& id) { say("menu " + id); };
    options.on_icon_event = [](const TrayIconEvent& event) {
        say(std::string("icon ") + (event.kind == TrayIconEventKind::Click ? "Click" : "Other") + " " +
            name_of(event.button) + " " + (event.state == ButtonState::Up ? "Up" : "Down"));
    };
    auto created = tray->create_tray(set_tray_tooltip(std::move(options)));
    if (!created) {
        say("error " + created.error().message);
        return 1;
    }
    // One pixel to compare with what the watcher reads: the first whose four channels all differ, so
    // that their order shows.
    const auto icon = tray_icon_image(context->default_window_icon);
    std::size_t at = 0;
    for (std::size_t i = 0; i + 3 < icon.pixels.size(); i += 4) {
        const auto* p = &icon.pixels[i];
        if (p[0] != p[1] && p[0] != p[2] && p[0] != p[3] && p[1] != p[2] && p[1] != p[3] && p[2] != p[3]) {
            at = i;
            break;
        }
    }
    say("pixel " + std::to_string(at / 4) + " " + std::to_string(icon.pixels[at]) + " " +
        std::to_string(icon.pixels[at + 1]) + " " + std::to_string(icon.pixels[at + 2]) + " " +
        std::to_string(icon.pixels[at + 3]));
    read_commands([](const std::string&) {});
    say("ready");
    gtk_main();
    say("loop ended");
    return 0;
}

int run_single(const std::string& identifier) {
    bool primary =
        claim_single_instance(identifier, [](const std::vector<std::string>& args, const std::string& cwd) {
            std::string line = "second-instance";
            for (const auto& arg : args)
                line += " " + arg;
            say(line + " | " + cwd);
        });
    if (!primary) {
        say("secondary");
        return 0;
    }
    read_commands([](const std::string&) {});
    say("primary");
    gtk_main();
    return 0;
}

// An ordinary window, to take the focus from another, or (with an accelerator) one that reports its own
// focus changes beside the presses of a global shortcut.
int run_window(std::shared_ptr<MainThread> main, const std::string& title, const char* accelerator) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
    gtk_window_move(GTK_WINDOW(window), 1000, 50);
    std::shared_ptr<Shortcuts> shortcuts;
    if (accelerator) {
        auto report = +[](GtkWidget*, GdkEvent* event, gpointer) -> gboolean {
            say(event->focus_change.in ? "focus-in" : "focus-out");
            return FALSE;
        };
        g_signal_connect(window, "focus-in-event", G_CALLBACK(report), nullptr);
        g_signal_connect(window, "focus-out-event", G_CALLBACK(report), nullptr);
        shortcuts = make_x11_shortcuts(main);
        auto result = shortcuts->register_global_shortcut(accelerator, [](ShortcutState state) {
            say(state == ShortcutState::Pressed ? "pressed" : "released");
        });
        if (!result) {
            say("error " + result.error().message);
            return 1;
        }
    }
    gtk_widget_show_all(window);
    read_commands([](const std::string&) {});
    say("shown");
    gtk_main();
    return 0;
}

// The client windows the window manager lists, as (window, title).
std::vector<std::pair<Window, std::string>> client_windows(Display* display) {
    std::vector<std::pair<Window, std::string>> out;
    Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &rest, &data) != Success ||
        !data)
        return out;
    auto* windows = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        unsigned char* title = nullptr;
        unsigned long length;
        if (XGetWindowProperty(display, windows[i], name, 0, 1024, False, utf8, &type, &format, &length,
                               &rest, &title) == Success &&
            title) {
            out.emplace_back(windows[i], std::string(reinterpret_cast<char*>(title), length));
            XFree(title);
        }
    }
    XFree(data);
    return out;
}

Window active_window(Display* display) {
    Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &rest, &data) == Success &&
        data) {
        if (count == 1)
            window = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return window;
}

// Waits until the window titled `title` is mapped (and, when asked, has the focus); the milliseconds from
// `start`, or a negative number after 20 s.
double wait_for_window(const std::string& title, bool focused, std::chrono::steady_clock::time_point start) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    double elapsed = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        for (auto& [window, name] : client_windows(display)) {
            XWindowAttributes attributes;
            if (name == title && XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state == IsViewable && (!focused || active_window(display) == window)) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                              .count();
                break;
            }
        }
        if (elapsed >= 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    XCloseDisplay(display);
    return elapsed;
}

// Measures from a tray Activate call to the window titled `title` being mapped.
int run_time_activate(const std::string& item, const std::string& title) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return 1;
    auto start = std::chrono::steady_clock::now();
    GVariant* reply = g_dbus_connection_call_sync(
        bus, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
        g_variant_new("(ii)", 0, 0), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply)
        return 1;
    g_variant_unref(reply);
    double elapsed = wait_for_window(title, false, start);
    say(std::to_string(elapsed));
    return elapsed < 0;
}

// Measures from starting `argv` (a second launch) to the window titled `title` being mapped and focused.
int run_time_launch(const std::string& title, char** argv) {
    auto start = std::chrono::steady_clock::now();
    GPid pid;
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr))
        return 1;
    double elapsed = wait_for_window(title, true, start);
    int status = 0;
    waitpid(pid, &status, 0);
    say(std::to_string(elapsed));
    return elapsed < 0;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    auto main_thread = gtk::make_gtk_main_thread();
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "shortcuts")
        return run_shortcuts(main_thread);
    if (mode == "tray")
        return run_tray(main_thread);
    if (mode == "single" && argc > 2)
        return run_single(argv[2]);
    if (mode == "window" && argc > 2)
        return run_window(main_thread, argv[2], argc > 3 ? argv[3] : nullptr);
    if (mode == "time-activate" && argc > 3)
        return run_time_activate(argv[2], argv[3]);
    if (mode == "time-launch" && argc > 3)
        return run_time_launch(argv[2], argv + 3);
    std::fprintf(
        stderr,
        "usage: desk_probe shortcuts | tray | single IDENTIFIER [ARGS...] | window TITLE [ACCELERATOR] |\n"
        "       time-activate ITEM TITLE | time-launch TITLE PROGRAM [ARGS...]\n");
    return 2;
}
