#pragma once

// The display-bound facilities of the GTK shell, one file each beside this header. What depends on the
// kind of desktop session comes from the session (session/session.h).
#include <memory>
#include <string>

#include "shell/clipboard.h"
#include "shell/credentials.h"
#include "shell/dialogs.h"
#include "shell/main_thread.h"
#include "shell/opener.h"
#include "shell/single_instance.h"
#include "shell/tray.h"

namespace wordlark {

std::shared_ptr<Clipboard> make_gtk_clipboard(std::shared_ptr<MainThread> main);
// The X PRIMARY selection, what the user selected last, through the same interface.
std::shared_ptr<Clipboard> make_gtk_primary_selection(std::shared_ptr<MainThread> main);
std::shared_ptr<Dialogs> make_gtk_dialogs(std::shared_ptr<MainThread> main);
std::shared_ptr<Opener> make_gio_opener();
std::shared_ptr<Tray> make_status_notifier_tray(std::shared_ptr<MainThread> main,
                                                const std::string& identifier);
std::shared_ptr<Credentials> make_secret_service_credentials(const std::string& identifier);

// Claims the application's name on the session bus. False when another instance holds it: the other
// instance has then been told of this launch, and this one should end. Call on the main thread before the
// loop runs; `on_second_instance` runs on the main thread for every later launch.
bool claim_single_instance(
    const std::string& identifier,
    std::function<void(const std::vector<std::string>& args, const std::string& cwd)> on_second_instance);

} // namespace wordlark
