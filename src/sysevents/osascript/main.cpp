// osascript for an X11 desktop: understands the few System Events scripts that Wordlark sends and
// carries them out with EWMH and XTest. Usage: osascript -e SCRIPT [-e MORE]...
#include <optional>
#include <string>
#include <string_view>

#include "output_lines.h"
#include "session/system_events_script.h"
#include "session/x11/desktop.h"

using namespace std::chrono_literals;
using wordlark::x11::Desktop;

namespace {

using sysevents::fail;

int cannot_get_process(const std::string& name) {
    return fail("execution error: System Events got an error: Can\u2019t get process \"" + name +
                "\". (-1728)");
}

// The front-most application: the class of the active window. With no window active the desktop's own
// application is in front, as the Finder is on a Mac.
int frontmost_name(Desktop& desktop) {
    auto active = desktop.active_window();
    auto wm_class = active ? desktop.wm_class_upwards(*active) : std::nullopt;
    // Openbox gives the focus to a window of its own, with an empty class, while nothing else has it.
    std::string name =
        wm_class && !wm_class->class_name.empty() ? wm_class->class_name : desktop.desktop_application();
    if (name.empty())
        return fail("execution error: System Events got an error: Can\u2019t get application process 1 whose "
                    "frontmost = true. Invalid index. (-1719)");
    sysevents::print_line(name);
    return 0;
}

// The selected text of the named application: PRIMARY, when the application holds it. A selection that
// another window holds is never the application's, even while nothing is selected there; an application
// that does not claim PRIMARY for its selection (Qt for one made with the keyboard) answers nothing, so
// the text is copied instead.
int selected_text(Desktop& desktop, const std::string& name) {
    Window owner = desktop.selection_owner("PRIMARY");
    bool holder = owner != None && desktop.belongs_to_application(owner, name);
    if (!holder && !desktop.find_application_window(name))
        return cannot_get_process(name);
    std::string text = holder ? desktop.read_selection("PRIMARY", 1000ms).value_or("") : "";
    sysevents::print_line(text);
    return 0;
}

int cannot_type(const std::string& key) {
    return fail("execution error: System Events got an error: Can\u2019t type \"" + key +
                "\" on this keyboard. (-10003)");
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
        target = desktop.wm_class_upwards(*window);
    } else if (auto active = desktop.active_window()) {
        target = desktop.wm_class_upwards(*active);
    }
    auto keys = target ? wordlark::x11::keys_of(*target) : wordlark::application_keys("");
    // A terminal reads Control+C, and Control+Shift+C where it has no copy binding, as an interrupt for
    // the program running in it; so no copy key goes where Control+C is not the one that copies.
    if (key == "c" && !keys.copies_with_control_c)
        return fail("execution error: System Events here types no Cmd+c into \"" + target->class_name +
                    "\": Control+C does not copy there. (-10004)");
    // Cmd+V is the paste, which each application takes with its own keys.
    bool typed = key == "v" ? desktop.press_keys(keys.paste) : desktop.press_key(key, true, false);
    if (!typed)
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
