#pragma once

#include <memory>

#include "context.h"
#include "deployment.h"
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
#include "state.h"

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
};

// A cheap, copyable handle on the running application: its state and its facilities.
class AppHandle {
  public:
    AppHandle(std::shared_ptr<Facilities> facilities, std::shared_ptr<AppState> state)
        : m_facilities(std::move(facilities)), m_state(std::move(state)) {}

    AppState& state() const { return *m_state; }
    Facilities& facilities() const { return *m_facilities; }
    MainThread& main_thread() const { return *m_facilities->main_thread; }
    Runtime& runtime() const { return *m_facilities->runtime; }
    Processes& processes() const { return *m_facilities->processes; }
    Clipboard& clipboard() const { return *m_facilities->clipboard; }
    Clipboard& primary_selection() const { return *m_facilities->primary_selection; }
    StoreFacility& store() const { return *m_facilities->store; }
    Credentials& credentials() const { return *m_facilities->credentials; }
    Dialogs& dialogs() const { return *m_facilities->dialogs; }
    Opener& opener() const { return *m_facilities->opener; }
    Shortcuts& shortcuts() const { return *m_facilities->shortcuts; }
    Windows& windows() const { return *m_facilities->windows; }
    Events& events() const { return *m_facilities->events; }
    Tray& tray() const { return *m_facilities->tray; }
    Accessibility& accessibility() const { return *m_facilities->accessibility; }
    const AppContext& context() const { return *m_facilities->context; }
    const Deployment& deployment() const { return m_facilities->deployment; }

    void spawn_task(std::function<void()> task) const { m_facilities->runtime->spawn_task(std::move(task)); }

  private:
    std::shared_ptr<Facilities> m_facilities;
    std::shared_ptr<AppState> m_state;
};

inline AppState& get_app_state(const AppHandle& app) { return app.state(); }

} // namespace wordlark
