#include <gdk/gdkwayland.h>

#include <string>

#include "session/backends.h"
#include "session/gtk/gtk_window_rules.h"
#include "session/wayland/abilities.h"
#include "session/wayland/desktop_portals.h"
#include "session/wayland/gnome_custom_shortcut.h"
#include "session/wayland/gnome_shortcuts.h"
#include "session/wayland/gnome_window_rules.h"
#include "session/wayland/portal_shortcuts.h"
#include "session/wayland/wayland_connection.h"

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
};

// The road can run when the compositor lets us read the selection, list the windows and type keys.
class WaylandAccessibility : public Accessibility {
  public:
    explicit WaylandAccessibility(std::unique_ptr<wayland::Connection> connection)
        : m_connection(std::move(connection)) {}
    // The connection is never dispatched after it opened, so its globals can be read from any thread.
    bool AXIsProcessTrusted() override {
        return m_connection && wayland::wayland_abilities(*m_connection).missing.empty();
    }

  private:
    std::unique_ptr<wayland::Connection> m_connection;
};

class WaylandSession : public DesktopSession {
  public:
    explicit WaylandSession(std::shared_ptr<MainThread> main) {
        if (wayland::desktop_portal_offers("GlobalShortcuts"))
            if (auto portal = wayland::make_portal_shortcuts(main))
                m_shortcuts = *portal;
        if (!m_shortcuts && wayland::current_desktop_is("GNOME") &&
            wayland::gnome_custom_shortcuts_available())
            m_shortcuts = wayland::make_gnome_shortcuts();
        if (!m_shortcuts)
            m_shortcuts = std::make_shared<DesktopShortcutOnly>();
        if (wayland::current_desktop_is("GNOME"))
            m_window_rules = std::make_shared<wayland::GnomeWindowRules>();
        auto connection = wayland::Connection::open();
        m_accessibility = std::make_shared<WaylandAccessibility>(
            connection ? std::move(*connection) : nullptr); // dropped: then nothing is granted
    }

    std::string_view name() const override { return "wayland"; }
    std::shared_ptr<Shortcuts> shortcuts() override { return m_shortcuts; }
    std::shared_ptr<Accessibility> accessibility() override { return m_accessibility; }
    std::shared_ptr<WindowRules> window_rules() override { return m_window_rules; }

  private:
    std::shared_ptr<Shortcuts> m_shortcuts;
    std::shared_ptr<Accessibility> m_accessibility;
    std::shared_ptr<WindowRules> m_window_rules = std::make_shared<gtk::GtkWindowRules>();
};

} // namespace

std::unique_ptr<DesktopSession> open_wayland_session(std::shared_ptr<MainThread> main) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_WAYLAND_DISPLAY(display))
        return nullptr;
    return std::make_unique<WaylandSession>(std::move(main));
}

} // namespace wordlark
