#include "session/wayland/desktop_portals.h"

#include <gio/gio.h>

#include <cstdlib>

namespace wordlark::wayland {

namespace {

// The folder xdg-desktop-portal reads its backends from.
std::string portals_folder() {
    const char* pinned = std::getenv("XDG_DESKTOP_PORTAL_DIR");
    return pinned && *pinned ? pinned : "/usr/share/xdg-desktop-portal/portals";
}

bool lists(char** values, const char* wanted) {
    for (char** value = values; value && *value; ++value)
        if (g_ascii_strcasecmp(g_strstrip(*value), wanted) == 0)
            return true;
    return false;
}

// The desktops of XDG_CURRENT_DESKTOP, in its order; none when it is unset.
GStrv current_desktops() {
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    return g_strsplit(current ? current : "", ":", -1);
}

bool backend_offers(const std::string& file, char** desktops, const std::string& interface) {
    g_autoptr(GKeyFile) portal = g_key_file_new();
    if (!g_key_file_load_from_file(portal, file.c_str(), G_KEY_FILE_NONE, nullptr))
        return false; // dropped: a broken file offers nothing
    g_auto(GStrv) use_in = g_key_file_get_string_list(portal, "portal", "UseIn", nullptr, nullptr);
    g_auto(GStrv) interfaces = g_key_file_get_string_list(portal, "portal", "Interfaces", nullptr, nullptr);
    bool meant_here = false;
    for (char** desktop = desktops; *desktop && !meant_here; ++desktop)
        meant_here = lists(use_in, *desktop);
    return meant_here && lists(interfaces, interface.c_str());
}

} // namespace

bool current_desktop_is(const char* name) {
    g_auto(GStrv) desktops = current_desktops();
    return lists(desktops, name);
}

bool desktop_portal_offers(const std::string& name) {
    g_auto(GStrv) desktops = current_desktops();
    std::string folder = portals_folder();
    g_autoptr(GDir) dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir)
        return false;
    std::string interface = "org.freedesktop.impl.portal." + name;
    while (const char* entry = g_dir_read_name(dir))
        if (g_str_has_suffix(entry, ".portal") && backend_offers(folder + "/" + entry, desktops, interface))
            return true;
    return false;
}

} // namespace wordlark::wayland
