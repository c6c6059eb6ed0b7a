// osascript for an X11 desktop: understands the few System Events scripts that Wordlark sends and
// carries them out with EWMH and XTest. Usage: osascript -e SCRIPT [-e MORE]...
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <X11/keysym.h>

#include "applescript_text.h"
#include "session/x11/desktop.h"

using namespace std::chrono_literals;
using wordlark::x11::Desktop;

namespace {

int fail(const std::string& message) {
    std::cerr << message << "\n";
    return 1;
}

int cannot_get_process(const std::string& name) {
    return fail("execution error: System Events got an error: Can\u2019t get process \"" + name +
                "\". (-1728)");
}

// The front-most application: the class of the active window.
int frontmost_name(Desktop& desktop) {
    auto active = desktop.active_window();
    auto wm_class = active ? desktop.wm_class_upwards(*active) : std::nullopt;
    if (!wm_class || wm_class->class_name.empty())
        return fail("execution error: System Events got an error: Can\u2019t get application process 1 whose "
                    "frontmost = true. Invalid index. (-1719)");
    std::cout << wm_class->class_name << "\n";
    return 0;
}

bool is_frontmost(Desktop& desktop, const std::string& name) {
    auto active = desktop.active_window();
    auto wm_class = active ? desktop.wm_class_upwards(*active) : std::nullopt;
    return wm_class && wordlark::x11::names_application(*wm_class, name);
}

// Whether the named application owns the PRIMARY selection: the owner window, or a window above it,
// carries its WM_CLASS; or the owner belongs to the same process as one of its windows (toolkits often
// own selections through hidden windows without a class).
bool holds_selection(Desktop& desktop, const std::string& name) {
    Window owner = desktop.selection_owner("PRIMARY");
    if (owner == None)
        return false;
    if (auto wm_class = desktop.wm_class_upwards(owner))
        if (wordlark::x11::names_application(*wm_class, name))
            return true;
    auto owner_pid = desktop.pid_upwards(owner);
    if (!owner_pid)
        return false;
    for (Window window : desktop.stacking()) {
        auto wm_class = desktop.wm_class(window);
        if (wm_class && wordlark::x11::names_application(*wm_class, name) &&
            desktop.pid_upwards(window) == owner_pid)
            return true;
    }
    return false;
}

int selected_text(Desktop& desktop, const std::string& name) {
    bool holder = holds_selection(desktop, name);
    if (!holder && !desktop.find_application_window(name))
        return cannot_get_process(name);
    std::string text;
    if (holder || is_frontmost(desktop, name))
        text = desktop.read_selection("PRIMARY", 1000ms).value_or("");
    std::cout << text << "\n";
    return 0;
}

int cannot_type(const std::string& key) {
    return fail("execution error: System Events got an error: Can\u2019t type \"" + key +
                "\" on this keyboard. (-10003)");
}

// A terminal reads Control+C, and Control+Shift+C where it has no copy binding, as an interrupt for the
// program running in it. So nothing but the paste goes there, and the paste is Shift+Insert, which every
// X terminal takes as pasting the selection.
int terminal_keystroke(Desktop& desktop, const wordlark::x11::WmClass& terminal, const std::string& key) {
    if (key != "v")
        return fail("execution error: System Events here types no Cmd+" + key + " into the terminal \"" +
                    terminal.class_name + "\": it could interrupt the program running there. (-10004)");
    if (!desktop.press_keysym(XK_Insert, false, true))
        return cannot_type(key);
    return 0;
}

int keystroke(Desktop& desktop, const std::string& name, const std::string& key) {
    std::optional<wordlark::x11::WmClass> target;
    if (!name.empty()) {
        auto window = desktop.find_application_window(name);
        if (!window)
            return cannot_get_process(name);
        auto active = desktop.active_window();
        if (!active || *active != *window)
            desktop.activate(*window, 1000ms);
        target = desktop.wm_class(*window);
    } else if (auto active = desktop.active_window()) {
        target = desktop.wm_class_upwards(*active);
    }
    if (target && wordlark::x11::is_terminal(*target))
        return terminal_keystroke(desktop, *target, key);
    if (!desktop.press_key(key, true, false))
        return cannot_type(key);
    return 0;
}

int run(const std::string& script) {
    auto parsed = sysevents::parse_system_events_script(script);
    if (!parsed)
        return fail("execution error: System Events here understands only the front-most process, the "
                    "selected text and Cmd keystrokes. (-1708)");
    auto desktop = Desktop::open();
    if (!desktop)
        return fail("execution error: System Events got an error: Connection is invalid. (-609)");
    switch (parsed->kind) {
    case sysevents::ScriptKind::FrontmostName:
        return frontmost_name(*desktop);
    case sysevents::ScriptKind::SelectedText:
        return selected_text(*desktop, parsed->process);
    case sysevents::ScriptKind::Keystroke:
        return keystroke(*desktop, parsed->process, parsed->key);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string script;
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "-e" || i + 1 >= argc)
            return fail("usage: osascript -e statement [-e statement ...]");
        if (any)
            script += "\n";
        script += argv[++i];
        any = true;
    }
    if (!any)
        return fail("usage: osascript -e statement [-e statement ...]");
    return run(script);
}
