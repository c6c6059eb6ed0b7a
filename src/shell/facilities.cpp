#include "shell/facilities.h"

namespace wordlark {

Facilities::~Facilities() {
    windows.reset();
    events.reset();
    tray.reset();
    shortcuts.reset();
    accessibility.reset();
    opener.reset();
    dialogs.reset();
    primary_selection.reset();
    clipboard.reset();
    processes.reset();
    runtime.reset();
    store.reset();
    credentials.reset();
    main_thread.reset();
}

} // namespace wordlark
