#include "session/wayland/portal_shortcuts.h"

#include <mutex>

#include "session/wayland/portal_global_shortcuts.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kShortcutId = "show-popup";
constexpr const char* kDescription = "Show the popup with the selected text";

class PortalShortcuts : public Shortcuts {
  public:
    explicit PortalShortcuts(std::shared_ptr<MainThread> main) : m_main(std::move(main)) {}

    Result<void> start() {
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
            return portal.error();
        m_portal = std::move(*portal);
        return {};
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
        std::lock_guard binding(m_binding);
        std::string trigger = portal_trigger(*accelerator);
        auto bound = m_portal->bind(kShortcutId, kDescription, trigger);
        if (!bound) {
            // The session of the trigger before had to close first (the new one takes its name), so
            // that trigger is bound again.
            if (!m_trigger.empty())
                (void)m_portal->bind(kShortcutId, kDescription, m_trigger); // dropped: the first error tells
            return bound.error();
        }
        m_trigger = trigger;
        std::lock_guard lock(m_mutex);
        m_handler = std::move(handler);
        return {};
    }

  private:
    std::shared_ptr<MainThread> m_main;
    std::unique_ptr<PortalGlobalShortcuts> m_portal;
    std::mutex m_binding;
    std::string m_trigger; // bound now, under m_binding
    std::mutex m_mutex;
    std::function<void(ShortcutState)> m_handler;
};

} // namespace

Result<std::shared_ptr<Shortcuts>> make_portal_shortcuts(std::shared_ptr<MainThread> main) {
    auto shortcuts = std::make_shared<PortalShortcuts>(std::move(main));
    if (auto started = shortcuts->start(); !started)
        return started.error();
    return std::shared_ptr<Shortcuts>(shortcuts);
}

} // namespace wordlark::wayland
