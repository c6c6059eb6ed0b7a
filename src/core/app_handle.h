#pragma once

#include <memory>

#include "core/state.h"
#include "shell/facilities.h"

namespace wordlark {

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
