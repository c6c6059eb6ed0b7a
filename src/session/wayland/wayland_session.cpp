#include <gdk/gdkwayland.h>

#include <string>

#include "session/backends.h"
#include "session/wayland/abilities.h"
#include "session/wayland/data_control_clipboard.h"
#include "session/wayland/desktop_portals.h"
#include "session/wayland/gnome_custom_shortcut.h"
#include "session/wayland/gnome_shortcuts.h"
#include "session/wayland/portal_shortcuts.h"
#include "session/wayland/system_events.h"
#include "session/wayland/wayland_connection.h"
#include "session/wayland/wayland_window_rules.h"

namespace wordlark {

namespace {

// Where the desktop gives programs no global key (wlroots), its own shortcut runs `wordlark --toggle`.
class DesktopShortcutOnly : public Shortcuts {
  public:
    Result<void> unregister_all() override { return {}; }
    Result<void> register_global_shortcut(const std::string&, std::function<void(ShortcutState)>) override {
        return make_error(
            "this desktop gives programs no global key: bind `wordlark --toggle` to one in its own "
            "shortcut settings");
    }
    HotkeyRoad road() const override { return HotkeyRoad::DesktopShortcut; }
};

// The road can run when the compositor lets us read the selection, list the windows and type keys.
class WaylandAccessibility : public Accessibility {
  public:
    explicit WaylandAccessibility(std::unique_ptr<wayland::Connection> connection)
        : m_connection(std::move(connection)) {}
    // The connection is never dispatched after it opened, so its globals can be read from any thread.
    bool AXIsProcessTrusted() override { return missing().empty(); }
    std::vector<std::string> missing() override {
        if (!m_connection)
            return {"The program has no connection to the compositor."};
        return wayland::wayland_abilities(*m_connection).missing;
    }

  private:
    std::unique_ptr<wayland::Connection> m_connection;
};

std::shared_ptr<Clipboard> data_control_or_none(std::shared_ptr<MainThread> main, wayland::Selection which) {
    auto clipboard = wayland::make_data_control_clipboard(std::move(main), which);
    return clipboard ? *clipboard : nullptr;
}

class WaylandSession : public DesktopSession {
  public:
    explicit WaylandSession(std::shared_ptr<MainThread> main)
        : m_clipboard(data_control_or_none(main, wayland::Selection::Clipboard)),
          m_primary(data_control_or_none(main, wayland::Selection::Primary)),
          m_events(std::make_shared<wayland::SystemEvents>(m_primary)) {
        if (wayland::desktop_portal_offers("GlobalShortcuts"))
            m_shortcuts = wayland::make_portal_shortcuts();
        else if (wayland::current_desktop_is("GNOME") && wayland::gnome_custom_shortcuts_available())
            m_shortcuts = wayland::make_gnome_shortcuts();
        else
            m_shortcuts = std::make_shared<DesktopShortcutOnly>();
        auto connection = wayland::Connection::open();
        m_accessibility = std::make_shared<WaylandAccessibility>(
            connection ? std::move(*connection) : nullptr); // dropped: then nothing is granted
    }

    std::string_view name() const override { return "wayland"; }
    std::shared_ptr<Shortcuts> shortcuts() override { return m_shortcuts; }
    std::shared_ptr<Accessibility> accessibility() override { return m_accessibility; }
    std::shared_ptr<WindowRules> window_rules() override { return m_window_rules; }
    std::shared_ptr<Clipboard> clipboard() override { return m_clipboard; }
    std::shared_ptr<Clipboard> primary_selection() override { return m_primary; }
    InProcessPrograms in_process_programs() override { return wayland::system_events_programs(m_events); }

  private:
    std::shared_ptr<Clipboard> m_clipboard;
    std::shared_ptr<Clipboard> m_primary;
    std::shared_ptr<wayland::SystemEvents> m_events;
    std::shared_ptr<Shortcuts> m_shortcuts;
    std::shared_ptr<Accessibility> m_accessibility;
    std::shared_ptr<WindowRules> m_window_rules = std::make_shared<wayland::WaylandWindowRules>();
};

} // namespace

std::unique_ptr<DesktopSession> open_wayland_session(std::shared_ptr<MainThread> main) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_WAYLAND_DISPLAY(display))
        return nullptr;
    return std::make_unique<WaylandSession>(std::move(main));
}

} // namespace wordlark
