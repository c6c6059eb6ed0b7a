#include "session/wayland/abilities.h"

#include "session/wayland/desktop_portals.h"
#include "session/wayland/portal_request.h"

namespace wordlark::wayland {

namespace {

bool portal_keyboard(GDBusConnection* bus) {
    return bus && (portal_version(bus, "org.freedesktop.portal.RemoteDesktop", "AvailableDeviceTypes") & 1);
}

} // namespace

Abilities wayland_abilities(const Connection& connection) {
    Abilities abilities;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    abilities.reads_selection = connection.global("zwlr_data_control_manager_v1").has_value();
    abilities.types_keys =
        connection.global("zwp_virtual_keyboard_manager_v1").has_value() || portal_keyboard(bus);
    abilities.lists_windows = connection.global("zwlr_foreign_toplevel_manager_v1").has_value() ||
                              connection.global("org_kde_plasma_window_management").has_value();
    abilities.global_shortcuts = bus && portal_version(bus, "org.freedesktop.portal.GlobalShortcuts") > 0 &&
                                 desktop_portal_offers("GlobalShortcuts");
    if (!abilities.reads_selection)
        abilities.missing.push_back(
            "The desktop lets no program read the selection (no data-control protocol).");
    if (!abilities.types_keys)
        abilities.missing.push_back(
            "The desktop lets no program type keys (no virtual keyboard, no RemoteDesktop portal).");
    if (!abilities.lists_windows)
        abilities.missing.push_back("The desktop tells no program which window is in front.");
    return abilities;
}

} // namespace wordlark::wayland
