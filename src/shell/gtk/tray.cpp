#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <map>

#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The item's pixmaps are ARGB32 in network byte order; ours are RGBA.
GVariant* pixmap_variant(const RgbaImage& image) {
    GVariantBuilder pixmaps;
    g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
    std::size_t expected = std::size_t(image.width) * std::size_t(image.height) * 4;
    if (image.width > 0 && image.height > 0 && image.pixels.size() == expected) {
        std::vector<guint8> argb(expected);
        for (std::size_t i = 0; i < expected; i += 4) {
            argb[i] = image.pixels[i + 3];
            argb[i + 1] = image.pixels[i];
            argb[i + 2] = image.pixels[i + 1];
            argb[i + 3] = image.pixels[i + 2];
        }
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
        g_variant_builder_add(&pixmaps, "(ii@ay)", image.width, image.height, bytes);
    }
    return g_variant_builder_end(&pixmaps);
}

GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// "app.wordlark.Wordlark" → "Wordlark"
std::string title_of(const std::string& identifier) {
    auto dot = identifier.rfind('.');
    return dot == std::string::npos ? identifier : identifier.substr(dot + 1);
}

class StatusNotifierTray : public Tray {
  public:
    StatusNotifierTray(std::shared_ptr<MainThread> main, std::string identifier)
        : m_main(std::move(main)), m_identifier(std::move(identifier)) {}

    ~StatusNotifierTray() override {
        if (m_watch_id)
            g_bus_unwatch_name(m_watch_id);
        if (m_own_id)
            g_bus_unown_name(m_own_id);
        if (m_bus && m_object_id)
            g_dbus_connection_unregister_object(m_bus, m_object_id);
        if (m_menu_server)
            g_object_unref(m_menu_server);
        if (m_menu_root)
            g_object_unref(m_menu_root);
        if (m_bus)
            g_object_unref(m_bus);
    }

    Result<void> create_tray(TrayOptions options) override {
        return run_on_main(*m_main, [this, &options] { return create(std::move(options)); });
    }

  private:
    Result<void> create(TrayOptions options) {
        if (m_bus)
            return make_error("the tray icon exists already");
        g_autoptr(GError) error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus)
            return make_error(std::string("the tray icon needs the session bus: ") + error->message);
        m_bus = bus;
        m_options = std::move(options);

        if (auto menu = build_menu(); !menu)
            return menu;

        g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kItemXml, &error);
        if (!node)
            return make_error(std::string("the tray icon's interface is broken: ") + error->message);
        static const GDBusInterfaceVTable vtable = {
            &StatusNotifierTray::on_method, &StatusNotifierTray::on_get, nullptr, {}};
        m_object_id = g_dbus_connection_register_object(m_bus, kItemPath, node->interfaces[0], &vtable, this,
                                                        nullptr, &error);
        if (!m_object_id)
            return make_error(std::string("the tray icon cannot be published: ") + error->message);

        // The watcher is told of the item under this name, also each time a watcher (re)appears.
        m_bus_name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
        m_own_id =
            g_bus_own_name_on_connection(m_bus, m_bus_name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                         &StatusNotifierTray::on_name_acquired, nullptr, this, nullptr);
        return {};
    }

    Result<void> build_menu() {
        m_menu_root = dbusmenu_menuitem_new();
        if (!m_menu_root)
            return make_error("the tray menu cannot be created");
        for (const auto& entry : m_options.menu) {
            DbusmenuMenuitem* item = dbusmenu_menuitem_new();
            if (!item)
                return make_error("the tray menu item \"" + entry.label + "\" cannot be created");
            if (entry.kind == TrayMenuItemKind::Separator) {
                dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TYPE, "separator");
            } else {
                dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
                dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED, TRUE);
                m_item_entries[item] = entry;
                g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                                 G_CALLBACK(&StatusNotifierTray::on_item_activated), this);
            }
            dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_VISIBLE, TRUE);
            dbusmenu_menuitem_child_append(m_menu_root, item);
            g_object_unref(item); // the parent holds it
        }
        m_menu_server = dbusmenu_server_new(kMenuPath);
        if (!m_menu_server)
            return make_error("the tray menu cannot be published");
        dbusmenu_server_set_root(m_menu_server, m_menu_root);
        return {};
    }

    static void on_item_activated(DbusmenuMenuitem* item, guint, gpointer data) {
        auto* self = static_cast<StatusNotifierTray*>(data);
        auto it = self->m_item_entries.find(item);
        if (it == self->m_item_entries.end())
            return;
        if (it->second.kind == TrayMenuItemKind::Quit) {
            if (self->m_options.on_quit)
                self->m_options.on_quit();
            else
                gtk_main_quit();
            return;
        }
        if (self->m_options.on_menu_event)
            self->m_options.on_menu_event(it->second.id);
    }

    static void on_name_acquired(GDBusConnection* bus, const gchar*, gpointer data) {
        auto* self = static_cast<StatusNotifierTray*>(data);
        if (self->m_watch_id)
            return;
        self->m_watch_id =
            g_bus_watch_name_on_connection(bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           &StatusNotifierTray::on_watcher_appeared, nullptr, self, nullptr);
    }

    static void on_watcher_appeared(GDBusConnection* bus, const gchar*, const gchar*, gpointer data) {
        auto* self = static_cast<StatusNotifierTray*>(data);
        // A watcher that refuses the item leaves the program running without an icon until the next one.
        g_dbus_connection_call(bus, kWatcherName, "/StatusNotifierWatcher", kWatcherName,
                               "RegisterStatusNotifierItem", g_variant_new("(s)", self->m_bus_name.c_str()),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    }

    static void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                          GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StatusNotifierTray*>(data);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        std::optional<MouseButton> button;
        if (g_strcmp0(method, "Activate") == 0)
            button = MouseButton::Left;
        else if (g_strcmp0(method, "SecondaryActivate") == 0)
            button = MouseButton::Middle;
        else if (g_strcmp0(method, "ContextMenu") == 0)
            button = MouseButton::Right;
        if (button && self->m_options.on_icon_event)
            self->m_options.on_icon_event({TrayIconEventKind::Click, *button, ButtonState::Up});
    }

    static GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                            GError**, gpointer data) {
        auto* self = static_cast<StatusNotifierTray*>(data);
        const std::string name = property;
        if (name == "Category")
            return g_variant_new_string("ApplicationStatus");
        if (name == "Id")
            return g_variant_new_string(self->m_identifier.c_str());
        if (name == "Title")
            return g_variant_new_string(title_of(self->m_identifier).c_str());
        if (name == "Status")
            return g_variant_new_string("Active");
        if (name == "WindowId")
            return g_variant_new_int32(0);
        if (name == "IconPixmap")
            return pixmap_variant(self->m_options.icon);
        if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
            return empty_pixmaps();
        if (name == "ToolTip")
            return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), self->m_options.tooltip.c_str(), "");
        if (name == "ItemIsMenu")
            return g_variant_new_boolean(FALSE);
        if (name == "Menu")
            return g_variant_new_object_path(kMenuPath);
        return g_variant_new_string(""); // the icon, overlay, attention and theme names: none
    }

    std::shared_ptr<MainThread> m_main;
    std::string m_identifier;
    TrayOptions m_options;
    GDBusConnection* m_bus = nullptr;
    guint m_object_id = 0;
    guint m_own_id = 0;
    guint m_watch_id = 0;
    std::string m_bus_name;
    DbusmenuMenuitem* m_menu_root = nullptr;
    DbusmenuServer* m_menu_server = nullptr;
    std::map<DbusmenuMenuitem*, TrayMenuItem> m_item_entries;
};

} // namespace

std::shared_ptr<Tray> make_status_notifier_tray(std::shared_ptr<MainThread> main,
                                                const std::string& identifier) {
    return std::make_shared<StatusNotifierTray>(std::move(main), identifier);
}

} // namespace wordlark
