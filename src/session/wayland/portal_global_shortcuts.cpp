#include "session/wayland/portal_global_shortcuts.h"

#include <mutex>
#include <utility>

#include "session/wayland/keymap.h"
#include "session/wayland/portal_request.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr std::chrono::milliseconds kAnswerTimeout = std::chrono::seconds(20);
// Without an application id the portal names the application after the session's token: a fixed one
// keeps that name the same from run to run.
constexpr const char* kSessionToken = "wordlark";

GVariant* shortcut_list(const std::string& id, const std::string& description, const std::string& trigger) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(description.c_str()));
    g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(trigger.c_str()));
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    g_variant_builder_add(&list, "(s@a{sv})", id.c_str(), g_variant_builder_end(&properties));
    return g_variant_builder_end(&list);
}

} // namespace

std::string portal_trigger(const Accelerator& accelerator) {
    std::string trigger;
    const std::pair<unsigned, const char*> names[] = {
        {kModControl, "CTRL"}, {kModAlt, "ALT"}, {kModShift, "SHIFT"}, {kModSuper, "LOGO"}};
    for (auto [bit, name] : names)
        if (accelerator.modifiers & bit)
            trigger += std::string(name) + "+";
    return trigger + keysym_name(accelerator.key);
}

struct PortalGlobalShortcuts::State {
    GDBusConnection* bus = nullptr;
    Handler handler;
    // The session and ids are written by bind() and read by the signals on the handler's thread.
    std::mutex mutex;
    std::string session;
    std::string id;       // as the caller names it
    std::string bound_id; // as the portal knows it
    guint activated = 0;
    guint deactivated = 0;

    // Waits for the portal's answer: until then it may still be closing the session, and a new one
    // under the same path would be closed with it.
    void close_session() {
        std::string closing;
        {
            std::lock_guard lock(mutex);
            closing = std::exchange(session, std::string());
        }
        if (closing.empty())
            return;
        g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
            bus, kPortalName, closing.c_str(), "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
            G_DBUS_CALL_FLAGS_NONE, static_cast<int>(kAnswerTimeout.count()), nullptr, nullptr);
    }
};

namespace {

void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
               GVariant* parameters, gpointer data) {
    auto* state = static_cast<PortalGlobalShortcuts::State*>(data);
    const gchar* session = nullptr;
    const gchar* id = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
    std::string ours;
    {
        std::lock_guard lock(state->mutex);
        if (!session || !id || state->session != session || state->bound_id != id)
            return;
        ours = state->id;
    }
    if (state->handler)
        state->handler(ours, g_strcmp0(signal, "Activated") == 0);
}

} // namespace

Result<std::unique_ptr<PortalGlobalShortcuts>> PortalGlobalShortcuts::create(Handler handler) {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        return make_error(std::string("no session bus: ") + error->message);
    if (portal_version(bus, kInterface) == 0) {
        g_object_unref(bus);
        return make_error("the desktop portal has no GlobalShortcuts");
    }
    auto state = std::make_unique<State>();
    state->bus = bus;
    state->handler = std::move(handler);
    for (auto [signal, id] :
         {std::pair{"Activated", &state->activated}, std::pair{"Deactivated", &state->deactivated}})
        *id = g_dbus_connection_signal_subscribe(bus, kPortalName, kInterface, signal, kPortalPath, nullptr,
                                                 G_DBUS_SIGNAL_FLAGS_NONE, &on_signal, state.get(), nullptr);
    return std::unique_ptr<PortalGlobalShortcuts>(new PortalGlobalShortcuts(std::move(state)));
}

PortalGlobalShortcuts::PortalGlobalShortcuts(std::unique_ptr<State> state) : m_state(std::move(state)) {}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    m_state->close_session();
    g_dbus_connection_signal_unsubscribe(m_state->bus, m_state->activated);
    g_dbus_connection_signal_unsubscribe(m_state->bus, m_state->deactivated);
    g_object_unref(m_state->bus);
}

Result<std::string> PortalGlobalShortcuts::bind(const std::string& caller_id, const std::string& description,
                                                const std::string& trigger) {
    m_state->close_session();
    // KDE keeps the keys it once gave a shortcut and ignores a new preferred trigger for it, so each
    // trigger is a shortcut of its own.
    std::string id = caller_id + ":" + trigger;
    // KDE registers nothing unless the shortcuts come with the session as well.
    auto session =
        create_portal_session(m_state->bus, kInterface, kSessionToken,
                              {{"shortcuts", shortcut_list(id, description, trigger)}}, kAnswerTimeout);
    if (!session)
        return session.error();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->id = caller_id;
        m_state->bound_id = id;
        m_state->session = *session;
    }

    std::string token = portal_token();
    auto bound =
        call_portal(m_state->bus, kInterface, "BindShortcuts",
                    g_variant_new("(o@a(sa{sv})s@a{sv})", session->c_str(),
                                  shortcut_list(id, description, trigger), "", portal_options(token, {})),
                    token, kAnswerTimeout);
    if (!bound)
        return bound.error();
    g_autoptr(GVariant) shortcuts =
        g_variant_lookup_value(bound->get(), "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
    if (!shortcuts || g_variant_n_children(shortcuts) == 0)
        return make_error("the desktop bound no shortcut");
    g_autoptr(GVariant) first = g_variant_get_child_value(shortcuts, 0);
    g_autoptr(GVariant) properties = g_variant_get_child_value(first, 1);
    const gchar* described = nullptr;
    if (g_variant_lookup(properties, "trigger_description", "&s", &described) && described)
        return std::string(described);
    return std::string();
}

} // namespace wordlark::wayland
