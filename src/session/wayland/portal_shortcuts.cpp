#include "session/wayland/portal_shortcuts.h"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "session/wayland/portal_global_shortcuts.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kShortcutId = "show-popup";
constexpr const char* kDescription = "Show the popup with the selected text";
// How long the end of the facility waits for a portal call under way; the thread then ends by itself.
constexpr auto kEndGrace = std::chrono::seconds(2);

// What the facility and its thread share; the thread keeps it for as long as it runs.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::optional<std::string> wanted; // the trigger to bind next
    std::function<void(ShortcutState)> handler;
};

void serve(const std::shared_ptr<Shared>& shared) {
    // Signals from the portal reach the global default context, which the main thread runs.
    auto portal =
        PortalGlobalShortcuts::create([weak = std::weak_ptr(shared)](const std::string&, bool pressed) {
            auto shared = weak.lock();
            if (!shared)
                return;
            std::function<void(ShortcutState)> handler;
            {
                std::lock_guard lock(shared->mutex);
                handler = shared->handler;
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
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || shared->wanted; });
            if (shared->stopping)
                return;
            trigger = *std::exchange(shared->wanted, std::nullopt);
        }
        if (!portal || trigger == bound_trigger)
            continue;
        auto bound = (*portal)->bind(kShortcutId, kDescription, trigger);
        if (bound) {
            bound_trigger = trigger;
            continue;
        }
        g_warning("cannot bind the portal shortcut %s (%s)", trigger.c_str(), bound.error().message.c_str());
        // The session of the trigger before had to close first (the new one takes its name), so that
        // trigger is bound again.
        if (!bound_trigger.empty())
            (void)(*portal)->bind(kShortcutId, kDescription, bound_trigger); // dropped: warned above
    }
}

// The portal may take many seconds to start and answer (and asks nothing of the user on KDE), so a
// thread of its own talks to it: the newest trigger asked for is bound next, the caller never waits.
class PortalShortcuts : public Shortcuts {
  public:
    PortalShortcuts() {
        std::promise<void> ended;
        m_ended = ended.get_future();
        m_thread = std::thread([shared = m_shared, ended = std::move(ended)]() mutable {
            serve(shared);
            ended.set_value();
        });
    }

    ~PortalShortcuts() override {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->stopping = true;
            m_shared->handler = nullptr;
        }
        m_shared->wake.notify_one();
        if (m_ended.wait_for(kEndGrace) == std::future_status::ready)
            m_thread.join();
        else
            m_thread.detach(); // a portal call under way; the thread holds what it uses
    }

    Result<void> unregister_all() override {
        std::lock_guard lock(m_shared->mutex);
        m_shared->handler = nullptr;
        return {};
    }

    Result<void> register_global_shortcut(const std::string& text,
                                          std::function<void(ShortcutState)> handler) override {
        auto accelerator = parse_accelerator(text);
        if (!accelerator)
            return accelerator.error();
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->handler = std::move(handler);
            m_shared->wanted = portal_trigger(*accelerator);
        }
        m_shared->wake.notify_one();
        return {};
    }

    HotkeyRoad road() const override { return HotkeyRoad::Portal; }

  private:
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::future<void> m_ended;
    std::thread m_thread;
};

} // namespace

std::shared_ptr<Shortcuts> make_portal_shortcuts() { return std::make_shared<PortalShortcuts>(); }

} // namespace wordlark::wayland
