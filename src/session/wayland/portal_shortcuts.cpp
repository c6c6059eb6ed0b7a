#include "session/wayland/portal_shortcuts.h"

#include <glib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "session/wayland/portal_global_shortcuts.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kShortcutId = "show-popup";
constexpr const char* kDescription = "Show the popup with the selected text";

// The portal may take many seconds to start and answer (and asks nothing of the user on KDE), so a
// thread of its own talks to it: the newest trigger asked for is bound next, the caller never waits.
class PortalShortcuts : public Shortcuts {
  public:
    PortalShortcuts() {
        m_thread = std::thread([this] { serve(); });
    }

    ~PortalShortcuts() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    Result<void> unregister_all() override {
        std::lock_guard lock(m_mutex);
        m_handler = nullptr;
        return {};
    }

    Result<void> register_global_shortcut(const std::string& text,
                                          std::function<void(ShortcutState)> handler) override {
        auto accelerator = parse_accelerator(text);
        if (!accelerator)
            return accelerator.error();
        {
            std::lock_guard lock(m_mutex);
            m_handler = std::move(handler);
            m_wanted = portal_trigger(*accelerator);
        }
        m_wake.notify_one();
        return {};
    }

    HotkeyRoad road() const override { return HotkeyRoad::Portal; }

  private:
    void serve() {
        // Signals from the portal reach the global default context, which the main thread runs.
        auto portal = PortalGlobalShortcuts::create([this](const std::string&, bool pressed) {
            std::function<void(ShortcutState)> handler;
            {
                std::lock_guard lock(m_mutex);
                handler = m_handler;
            }
            if (handler)
                handler(pressed ? ShortcutState::Pressed : ShortcutState::Released);
        });
        if (!portal)
            g_warning("no global shortcut: %s", portal.error().message.c_str());
        std::string bound_trigger;
        while (true) {
            std::string trigger;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || m_wanted; });
                if (m_stopping)
                    return;
                trigger = *std::exchange(m_wanted, std::nullopt);
            }
            if (!portal || trigger == bound_trigger)
                continue;
            auto bound = (*portal)->bind(kShortcutId, kDescription, trigger);
            if (bound) {
                bound_trigger = trigger;
                continue;
            }
            g_warning("cannot bind the portal shortcut %s (%s)", trigger.c_str(),
                      bound.error().message.c_str());
            // The session of the trigger before had to close first (the new one takes its name), so
            // that trigger is bound again.
            if (!bound_trigger.empty())
                (void)(*portal)->bind(kShortcutId, kDescription, bound_trigger); // dropped: warned above
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::optional<std::string> m_wanted;
    std::function<void(ShortcutState)> m_handler;
    std::thread m_thread;
};

} // namespace

std::shared_ptr<Shortcuts> make_portal_shortcuts() { return std::make_shared<PortalShortcuts>(); }

} // namespace wordlark::wayland
