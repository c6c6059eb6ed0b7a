#include "session/wayland/portal_request.h"

#include <unistd.h>

#include <atomic>
#include <optional>

namespace wordlark::wayland {

namespace {

struct Answer {
    std::optional<guint32> response;
    VariantPtr results;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    answer->response = response;
    answer->results.reset(results);
}

gboolean on_timeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// "/org/freedesktop/portal/desktop/request/1_42/TOKEN" for the caller ":1.42".
std::string request_path(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus);
    if (!sender.empty() && sender[0] == ':')
        sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

} // namespace

std::string portal_token() {
    static std::atomic<unsigned> next{0};
    return "wordlark" + std::to_string(getpid()) + "_" + std::to_string(++next);
}

Result<VariantPtr> call_portal(GDBusConnection* bus, const char* interface, const char* method,
                               GVariant* parameters, const std::string& token,
                               std::chrono::milliseconds timeout) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Answer answer;
    // Subscribed before the call, so that a quick Response is not missed.
    guint subscription = g_dbus_connection_signal_subscribe(
        bus, kPortalName, "org.freedesktop.portal.Request", "Response", request_path(bus, token).c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &on_response, &answer, nullptr);
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) handle =
        g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, interface, method, parameters,
                                    G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    bool timed_out = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(timeout.count()));
    g_source_set_callback(timer, &on_timeout, &timed_out, nullptr);
    g_source_attach(timer, context);
    while (handle && !answer.response && !timed_out)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    std::string what = std::string(method) + " of the desktop portal";
    if (!handle)
        return make_error(what + " failed: " + error->message);
    if (!answer.response)
        return make_error(what + " had no answer");
    if (*answer.response == 1)
        return make_error(what + " was declined");
    if (*answer.response != 0)
        return make_error(what + " ended without a result");
    return std::move(answer.results);
}

Result<std::string> create_portal_session(GDBusConnection* bus, const char* interface,
                                          const char* session_token,
                                          std::initializer_list<std::pair<const char*, GVariant*>> options,
                                          std::chrono::milliseconds timeout) {
    std::string token = portal_token();
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&all, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&all, "{sv}", "session_handle_token", g_variant_new_string(session_token));
    for (auto [key, value] : options)
        g_variant_builder_add(&all, "{sv}", key, value);
    auto created =
        call_portal(bus, interface, "CreateSession", g_variant_new("(a{sv})", &all), token, timeout);
    if (!created)
        return created.error();
    const gchar* session = nullptr;
    if (!g_variant_lookup(created->get(), "session_handle", "&s", &session) || !session)
        return make_error("the desktop portal gave no session");
    return std::string(session);
}

GVariant* portal_options(const std::string& token,
                         std::initializer_list<std::pair<const char*, GVariant*>> more) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    for (auto [key, value] : more)
        g_variant_builder_add(&options, "{sv}", key, value);
    return g_variant_builder_end(&options);
}

std::uint32_t portal_version(GDBusConnection* bus, const char* interface, const char* property) {
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", interface, property), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply)
        return 0;
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(reply, "(v)", &value);
    return g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(value) : 0;
}

} // namespace wordlark::wayland
