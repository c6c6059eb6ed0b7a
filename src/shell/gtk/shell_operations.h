#pragma once

#include <map>
#include <memory>
#include <string>

#include "shell/dialogs.h"
#include "shell/gtk/page_windows.h"
#include "shell/opener.h"
#include "shell/page_messages.h"
#include "shell/runtime.h"

namespace wordlark::gtk {

// The shell operations the pages actually use, by name. They run on the main thread; the dialogs and
// the opener run in tasks, so the main thread never waits for the user.
std::map<std::string, ShellOperation> make_shell_operations(std::weak_ptr<PageWindows> windows,
                                                            std::shared_ptr<Dialogs> dialogs,
                                                            std::shared_ptr<Opener> opener,
                                                            std::shared_ptr<Runtime> runtime);

} // namespace wordlark::gtk
