#include <gio/gio.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {

constexpr guint32 kDoNotQueue = 4;   // DBUS_NAME_FLAG_DO_NOT_QUEUE
constexpr guint32 kPrimaryOwner = 1; // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
constexpr guint32 kAlreadyOwner = 4; // DBUS_REQUEST_NAME_REPLY_ALREADY_OWNER
constexpr int kHandOverTimeoutMs = 10000;

using SecondLaunch = std::function<void(const std::vector<std::string>& args, const std::string& cwd)>;

// "app.wordlark.Wordlark" → "/app/wordlark/Wordlark"
std::string object_path_of(const std::string& identifier) {
    std::string path = "/" + identifier;
    for (char& c : path)
        if (c == '.' || c == '-')
            c = c == '.' ? '/' : '_';
    return path;
}

std::string interface_of(const std::string& identifier) { return identifier + ".SingleInstance"; }

std::string node_xml(const std::string& identifier) {
    return "<node><interface name='" + interface_of(identifier) +
           "'><method name='SecondLaunch'><arg name='args' type='as' direction='in'/>"
           "<arg name='cwd' type='s' direction='in'/></method></interface></node>";
}

std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (std::size_t start = 0; start < all.size();) {
        auto end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// Lives for the rest of the run in the first instance.
struct Primary {
    SecondLaunch on_second_instance;
};

struct PendingLaunch {
    Primary* primary;
    std::vector<std::string> args;
    std::string cwd;
    GDBusMethodInvocation* invocation;
};

// Only a launch by the same user may raise our windows; the bus says who sent the call.
void on_sender_user(GObject* bus, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingLaunch> launch(static_cast<PendingLaunch*>(data));
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
    guint32 uid = G_MAXUINT32;
    if (reply)
        g_variant_get(reply, "(u)", &uid);
    if (uid != getuid()) {
        g_dbus_method_invocation_return_dbus_error(launch->invocation,
                                                   "org.freedesktop.DBus.Error.AccessDenied",
                                                   "only a launch by the same user is accepted");
        return;
    }
    // Answer first: the new launch is waiting to end.
    g_dbus_method_invocation_return_value(launch->invocation, nullptr);
    if (launch->primary->on_second_instance)
        launch->primary->on_second_instance(launch->args, launch->cwd);
}

void on_method(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* launch = new PendingLaunch{static_cast<Primary*>(data), {}, {}, invocation};
    g_autofree const gchar** raw_args = nullptr;
    const gchar* cwd = nullptr;
    g_variant_get(parameters, "(^a&s&s)", &raw_args, &cwd);
    for (auto** arg = raw_args; arg && *arg; ++arg)
        launch->args.emplace_back(*arg);
    launch->cwd = cwd ? cwd : "";
    g_dbus_connection_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixUser", g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &on_sender_user, launch);
}

void tell_primary(GDBusConnection* bus, const std::string& identifier) {
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("as"));
    for (const auto& arg : own_arguments())
        g_variant_builder_add(&args, "s", arg.c_str());
    g_autofree gchar* cwd = g_get_current_dir();
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, identifier.c_str(), object_path_of(identifier).c_str(), interface_of(identifier).c_str(),
        "SecondLaunch", g_variant_new("(ass)", &args, cwd), nullptr, G_DBUS_CALL_FLAGS_NONE,
        kHandOverTimeoutMs, nullptr, &error);
    if (!reply)
        g_printerr("%s is running but could not be told of this launch: %s\n", identifier.c_str(),
                   error->message);
}

} // namespace

bool claim_single_instance(const std::string& identifier, SecondLaunch on_second_instance) {
    if (!g_dbus_is_name(identifier.c_str()) || g_dbus_is_unique_name(identifier.c_str()))
        return true; // no name to claim: every launch runs on its own
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_printerr("no session bus, so other launches cannot be noticed: %s\n", error->message);
        return true;
    }

    // The object is in place before the name is claimed, so that a launch right after finds it.
    auto* primary = new Primary{std::move(on_second_instance)};
    g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(node_xml(identifier).c_str(), &error);
    static const GDBusInterfaceVTable vtable = {&on_method, nullptr, nullptr, {}};
    guint object_id =
        node ? g_dbus_connection_register_object(bus, object_path_of(identifier).c_str(), node->interfaces[0],
                                                 &vtable, primary, nullptr, &error)
             : 0;
    if (!object_id) {
        g_printerr("other launches cannot be noticed: %s\n", error ? error->message : "no interface");
        delete primary;
        g_object_unref(bus);
        return true;
    }

    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", identifier.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr, &error);
    guint32 answer = 0;
    if (reply)
        g_variant_get(reply, "(u)", &answer);
    if (!reply || answer == kPrimaryOwner || answer == kAlreadyOwner) {
        if (!reply)
            g_printerr("the application name %s cannot be claimed: %s\n", identifier.c_str(), error->message);
        return true; // the bus connection, the object and `primary` stay for the whole run
    }

    g_dbus_connection_unregister_object(bus, object_id);
    delete primary;
    tell_primary(bus, identifier);
    g_object_unref(bus);
    return false;
}

} // namespace wordlark
