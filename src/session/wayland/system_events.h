#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/wayland/key_typer.h"
#include "session/wayland/toplevels.h"
#include "shell/clipboard.h"
#include "shell/processes.h"

namespace wordlark::wayland {

// What the stand-ins `osascript` and `open -a` do on X11, done in the program: a process of its own
// would have to bind a virtual keyboard or ask the portal's consent at every key press, where the program
// keeps one for the run. Answers as the stand-ins do (their output, their error texts). Safe from any
// thread: one call at a time goes over a compositor connection of its own, opened at the first.
class SystemEvents {
  public:
    // `primary` reads PRIMARY (over data-control).
    explicit SystemEvents(std::shared_ptr<Clipboard> primary);
    ~SystemEvents();

    // osascript -e SCRIPT [-e MORE]...
    ProcessOutput osascript(const std::vector<std::string>& args);
    // open -a NAME; nullopt for anything else, which the stand-in opens as it does everywhere.
    std::optional<ProcessOutput> open(const std::vector<std::string>& args);

  private:
    Result<void> connect();
    ProcessOutput frontmost_name();
    ProcessOutput selected_text(const std::string& name);
    ProcessOutput keystroke(const std::string& name, const std::string& key);
    std::optional<Toplevel> find(const std::string& name);

    std::shared_ptr<Clipboard> m_primary;
    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Toplevels> m_toplevels;
    std::unique_ptr<KeyTyper> m_typer; // opened at the first key press: the portal asks the user then
};

// `osascript` and `open` as in-process programs over one SystemEvents.
InProcessPrograms system_events_programs(std::shared_ptr<SystemEvents> events);

} // namespace wordlark::wayland
