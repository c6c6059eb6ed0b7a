#include "session/wayland/gnome_custom_shortcut.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "session/wayland/keymap.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kListSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kListKey = "custom-keybindings";
constexpr const char* kShortcutSchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kPath = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/wordlark/";
constexpr const char* kName = "Wordlark";

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SettingsPtr = std::unique_ptr<GSettings, ObjectUnref>;

bool schema_installed(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

// GSettings aborts the process on a schema it does not know, so every way in asks first.
Result<SettingsPtr> open_list() {
    if (!gnome_custom_shortcuts_available())
        return make_error("GNOME's custom shortcuts are not installed here");
    return SettingsPtr(g_settings_new(kListSchema));
}

SettingsPtr open_ours() { return SettingsPtr(g_settings_new_with_path(kShortcutSchema, kPath)); }

std::vector<std::string> paths(GSettings* list) {
    g_auto(GStrv) values = g_settings_get_strv(list, kListKey);
    return std::vector<std::string>(values, values + g_strv_length(values));
}

Result<void> set_paths(GSettings* list, const std::vector<std::string>& paths) {
    std::vector<const char*> values;
    for (const auto& path : paths)
        values.push_back(path.c_str());
    values.push_back(nullptr);
    if (!g_settings_set_strv(list, kListKey, values.data()))
        return make_error("GNOME's list of custom shortcuts cannot be changed");
    return {};
}

std::string text(GSettings* settings, const char* key) {
    g_autofree char* value = g_settings_get_string(settings, key);
    return value;
}

} // namespace

std::string gnome_binding(const Accelerator& accelerator) {
    std::string binding;
    const std::pair<unsigned, const char*> names[] = {
        {kModControl, "<Control>"}, {kModShift, "<Shift>"}, {kModAlt, "<Alt>"}, {kModSuper, "<Super>"}};
    for (auto [bit, name] : names)
        if (accelerator.modifiers & bit)
            binding += name;
    return binding + keysym_name(accelerator.key);
}

bool gnome_custom_shortcuts_available() {
    return schema_installed(kListSchema) && schema_installed(kShortcutSchema);
}

std::optional<GnomeCustomShortcut> read_gnome_custom_shortcut() {
    auto list = open_list();
    if (!list)
        return std::nullopt;
    auto listed = paths(list->get());
    if (std::find(listed.begin(), listed.end(), kPath) == listed.end())
        return std::nullopt;
    auto ours = open_ours();
    return GnomeCustomShortcut{text(ours.get(), "binding"), text(ours.get(), "command")};
}

Result<void> write_gnome_custom_shortcut(const GnomeCustomShortcut& shortcut) {
    auto list = open_list();
    if (!list)
        return list.error();
    auto ours = open_ours();
    if (!g_settings_set_string(ours.get(), "name", kName) ||
        !g_settings_set_string(ours.get(), "command", shortcut.command.c_str()) ||
        !g_settings_set_string(ours.get(), "binding", shortcut.binding.c_str()))
        return make_error("GNOME's custom shortcut cannot be written");
    auto listed = paths(list->get());
    if (std::find(listed.begin(), listed.end(), kPath) == listed.end()) {
        listed.push_back(kPath);
        if (auto set = set_paths(list->get(), listed); !set)
            return set;
    }
    g_settings_sync();
    return {};
}

Result<void> remove_gnome_custom_shortcut() {
    auto list = open_list();
    if (!list)
        return list.error();
    auto listed = paths(list->get());
    auto kept = std::remove(listed.begin(), listed.end(), std::string(kPath));
    if (kept != listed.end()) {
        listed.erase(kept, listed.end());
        if (auto set = set_paths(list->get(), listed); !set)
            return set;
    }
    auto ours = open_ours();
    for (const char* key : {"name", "command", "binding"})
        g_settings_reset(ours.get(), key);
    g_settings_sync();
    return {};
}

} // namespace wordlark::wayland
