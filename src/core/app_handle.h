#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "core/state.h"
#include "shell/facilities.h"

namespace wordlark {

// A cheap, copyable handle on the running application: its state and its facilities. It keeps them alive;
// a callback that a facility keeps holds a WeakAppHandle instead, or the application would keep itself.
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
    friend class WeakAppHandle;
    std::shared_ptr<Facilities> m_facilities;
    std::shared_ptr<AppState> m_state;
};

// The application as the facilities' own callbacks see it: there until it shuts down.
class WeakAppHandle {
  public:
    explicit WeakAppHandle(const AppHandle& app) : m_facilities(app.m_facilities), m_state(app.m_state) {}

    // nullopt once the application has shut down.
    std::optional<AppHandle> lock() const {
        auto facilities = m_facilities.lock();
        auto state = m_state.lock();
        if (!facilities || !state)
            return std::nullopt;
        return AppHandle(std::move(facilities), std::move(state));
    }

  private:
    std::weak_ptr<Facilities> m_facilities;
    std::weak_ptr<AppState> m_state;
};

// A callback for a facility to keep: calls fn(app, arguments...) while the application runs.
template <class F> auto weak_callback(const AppHandle& app, F fn) {
    return [weak = WeakAppHandle(app), fn = std::move(fn)](auto&&... arguments) {
        if (auto app = weak.lock())
            fn(*app, std::forward<decltype(arguments)>(arguments)...);
    };
}

inline AppState& get_app_state(const AppHandle& app) { return app.state(); }

} // namespace wordlark
