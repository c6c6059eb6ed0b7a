#include "session/wayland/system_events.h"

#include <string_view>

#include "session/application_keys.h"
#include "session/system_events_script.h"

namespace wordlark::wayland {

namespace {

ProcessOutput printed(const std::string& text) { return {0, text + "\n", {}}; }

ProcessOutput failed(const std::string& message) { return {1, {}, message + "\n"}; }

ProcessOutput cannot_get_process(const std::string& name) {
    return failed("execution error: System Events got an error: Can\u2019t get process \"" + name +
                  "\". (-1728)");
}

struct Chord {
    std::vector<std::string> modifiers;
    std::string key;
};

// A key sequence of the application table ("BackSpace shift+Insert") as the chords it presses.
std::vector<Chord> chords(std::string_view sequence) {
    std::vector<Chord> out;
    while (!sequence.empty()) {
        auto blank = sequence.find(' ');
        std::string_view word = sequence.substr(0, blank);
        sequence = blank == std::string_view::npos ? std::string_view{} : sequence.substr(blank + 1);
        if (word.empty())
            continue;
        Chord chord;
        for (auto [prefix, modifier] : {std::pair{"ctrl+", "Control"}, std::pair{"shift+", "Shift"}})
            if (word.starts_with(prefix)) {
                chord.modifiers.push_back(modifier);
                word.remove_prefix(std::string_view(prefix).size());
            }
        chord.key = word;
        out.push_back(std::move(chord));
    }
    return out;
}

} // namespace

SystemEvents::SystemEvents(std::shared_ptr<Clipboard> primary) : m_primary(std::move(primary)) {}

SystemEvents::~SystemEvents() {
    // The clients go before the connection they speak on.
    m_typer.reset();
    m_toplevels.reset();
}

Result<void> SystemEvents::connect() {
    if (!m_connection)
        m_connection = TRY(Connection::open());
    if (!m_toplevels)
        m_toplevels = TRY(open_toplevels(*m_connection));
    return {};
}

ProcessOutput SystemEvents::osascript(const std::vector<std::string>& args) {
    std::string script;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "-e" || i + 1 >= args.size())
            return failed("usage: osascript -e statement [-e statement ...]");
        script += (i ? "\n" : "") + args[i + 1];
    }
    auto parsed = sysevents::parse_system_events_script(script);
    if (!parsed)
        return failed("execution error: System Events here understands only the front-most process, the "
                      "selected text and Cmd keystrokes. (-1708)");
    std::lock_guard lock(m_mutex);
    if (auto connected = connect(); !connected)
        return failed("execution error: System Events got an error: Connection is invalid (" +
                      connected.error().message + "). (-609)");
    switch (parsed->kind) {
    case sysevents::ScriptKind::FrontmostName:
        return frontmost_name();
    case sysevents::ScriptKind::SelectedText:
        return selected_text(parsed->process);
    case sysevents::ScriptKind::Keystroke:
        return keystroke(parsed->process, parsed->key);
    }
    return failed("execution error: unknown script");
}

std::optional<ProcessOutput> SystemEvents::open(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "-a")
        return std::nullopt;
    const std::string& name = args[1];
    std::lock_guard lock(m_mutex);
    if (auto connected = connect(); !connected)
        return failed("Unable to find application named '" + name + "': " + connected.error().message);
    if (!find(name))
        return failed("Unable to find application named '" + name + "'");
    if (auto activated = m_toplevels->activate(name); !activated)
        return failed("Unable to activate application named '" + name + "': " + activated.error().message);
    return ProcessOutput{};
}

std::optional<Toplevel> SystemEvents::find(const std::string& name) {
    if (auto front = m_toplevels->front_most(); front && *front && (*front)->app_id == name)
        return **front;
    for (auto& toplevel : m_toplevels->toplevels())
        if (toplevel.app_id == name)
            return toplevel;
    return std::nullopt;
}

// The application of the window with the focus, by its app id.
ProcessOutput SystemEvents::frontmost_name() {
    auto front = m_toplevels->front_most();
    if (!front || !*front || (*front)->app_id.empty())
        return failed("execution error: System Events got an error: Can\u2019t get application process 1 "
                      "whose frontmost = true. Invalid index. (-1719)");
    return printed((*front)->app_id);
}

// PRIMARY, as the named application's selection. Data-control does not say which client holds it; a
// selection made in the application with the focus is its PRIMARY.
ProcessOutput SystemEvents::selected_text(const std::string& name) {
    if (!find(name))
        return cannot_get_process(name);
    auto text = m_primary ? m_primary->clipboard_read_text() : Result<std::string>(make_error("no PRIMARY"));
    return printed(text ? *text : "");
}

ProcessOutput SystemEvents::keystroke(const std::string& name, const std::string& key) {
    std::string target = name;
    if (!name.empty()) {
        if (!find(name))
            return cannot_get_process(name);
        (void)m_toplevels->activate(name); // dropped: the keys go to the focus, as on X11
    } else if (auto front = m_toplevels->front_most(); front && *front) {
        target = (*front)->app_id;
    }
    auto keys = application_keys(target);
    // A terminal reads Control+C as an interrupt for the program running in it.
    if (key == "c" && !keys.copies_with_control_c)
        return failed("execution error: System Events here types no Cmd+c into \"" + target +
                      "\": Control+C does not copy there. (-10004)");
    if (!m_typer) {
        auto typer = open_key_typer(*m_connection);
        if (!typer)
            return failed("execution error: System Events got an error: " + typer.error().message +
                          ". (-10003)");
        m_typer = std::move(*typer);
    }
    // Cmd+V is the paste, which each application takes with its own keys.
    std::vector<Chord> pressed = key == "v" ? chords(keys.paste) : std::vector<Chord>{{{"Control"}, key}};
    for (const auto& chord : pressed)
        if (auto typed = m_typer->press(chord.modifiers, chord.key); !typed)
            return failed("execution error: System Events got an error: Can\u2019t type \"" + key +
                          "\" on this keyboard: " + typed.error().message + ". (-10003)");
    return {};
}

InProcessPrograms system_events_programs(std::shared_ptr<SystemEvents> events) {
    return {
        {"osascript",
         [events](const std::vector<std::string>& args) -> std::optional<Result<ProcessOutput>> {
             return Result<ProcessOutput>(events->osascript(args));
         }},
        {"open",
         [events](const std::vector<std::string>& args) -> std::optional<Result<ProcessOutput>> {
             if (auto output = events->open(args))
                 return Result<ProcessOutput>(std::move(*output));
             return std::nullopt;
         }},
    };
}

} // namespace wordlark::wayland
