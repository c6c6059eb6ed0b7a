#pragma once

#include <memory>

#include "configuration/context.h"
#include "configuration/deployment.h"
#include "shell/accessibility.h"
#include "shell/clipboard.h"
#include "shell/credentials.h"
#include "shell/dialogs.h"
#include "shell/events.h"
#include "shell/main_thread.h"
#include "shell/opener.h"
#include "shell/processes.h"
#include "shell/runtime.h"
#include "shell/shortcuts.h"
#include "shell/store_facility.h"
#include "shell/tray.h"
#include "shell/windows.h"

namespace wordlark {

// Every facility the program's own code reaches. The real program fills it with the GTK shell; tests
// fill the display-bound ones with fakes and keep the portable ones real.
struct Facilities {
    std::shared_ptr<MainThread> main_thread;
    std::shared_ptr<Runtime> runtime;
    std::shared_ptr<Processes> processes; // the process shell
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<Clipboard> primary_selection; // X PRIMARY: what the user selected last
    std::shared_ptr<StoreFacility> store;
    std::shared_ptr<Credentials> credentials;
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Opener> opener;
    std::shared_ptr<Shortcuts> shortcuts;
    std::shared_ptr<Windows> windows;
    std::shared_ptr<Events> events;
    std::shared_ptr<Tray> tray;
    std::shared_ptr<Accessibility> accessibility;
    std::shared_ptr<const AppContext> context;
    Deployment deployment;

    // Ends them in the order that lets each go cleanly: the windows (no page calls in any more), the other
    // facilities, the runtime, and the store last. No task may be under way any more: whoever owns the
    // facilities waits for the runtime first.
    ~Facilities();
};

} // namespace wordlark
