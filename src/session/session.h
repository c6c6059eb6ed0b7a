#pragma once

// What depends on the kind of desktop session the program runs in. One backend per kind, each in a folder
// of its own below this one; the program picks one at start (find_desktop_session) and the rest of it
// sees only this interface.
#include <memory>
#include <string_view>

#include "shell/accessibility.h"
#include "shell/clipboard.h"
#include "shell/main_thread.h"
#include "shell/processes.h"
#include "shell/shortcuts.h"

namespace wordlark {

class WindowRules;

class DesktopSession {
  public:
    virtual ~DesktopSession() = default;
    // The kind of session, for the log: "x11", "wayland", or "unknown" where no backend knows the display.
    virtual std::string_view name() const = 0;
    // The system-wide key grab.
    virtual std::shared_ptr<Shortcuts> shortcuts() = 0;
    // Whether the selection of other applications can be read and keys sent to them.
    virtual std::shared_ptr<Accessibility> accessibility() = 0;
    // How the session places, stacks and shapes the program's windows (session/window_rules.h).
    virtual std::shared_ptr<WindowRules> window_rules() = 0;
    // The clipboard and PRIMARY where the toolkit cannot read them for a program without the focus;
    // nullptr where the toolkit's own serve.
    virtual std::shared_ptr<Clipboard> clipboard() { return nullptr; }
    virtual std::shared_ptr<Clipboard> primary_selection() { return nullptr; }
    // The stand-in programs the session carries out itself (shell/processes.h); none where the stand-in
    // processes do the work.
    virtual InProcessPrograms in_process_programs() { return {}; }
};

// The session of the display the toolkit has opened. Call on the main thread once the toolkit is up.
std::unique_ptr<DesktopSession> find_desktop_session(std::shared_ptr<MainThread> main);

} // namespace wordlark
