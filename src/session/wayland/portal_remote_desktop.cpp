#include "session/wayland/portal_remote_desktop.h"

#include <string>

#include "session/wayland/portal_request.h"

namespace wordlark::wayland {

namespace {

constexpr const char* kInterface = "org.freedesktop.portal.RemoteDesktop";
constexpr std::uint32_t kKeyboard = 1; // the portal's device type bit
// The consent is the user's to give: wait long enough for a person to read the dialog.
constexpr auto kConsentTimeout = std::chrono::seconds(120);
constexpr auto kAnswerTimeout = std::chrono::seconds(20);
// What the user has to allow, in the words of the portals' dialogs.
Error not_allowed(const std::string& why) {
    return make_error("Wordlark may not type keys (" + why +
                      "): when the desktop asks, allow remote interaction with the keyboard");
}

} // namespace

struct PortalRemoteDesktop::State {
    GDBusConnection* bus = nullptr;
    std::string session;
    bool started = false;

    void close_session() {
        if (session.empty())
            return;
        g_dbus_connection_call_sync(bus, kPortalName, session.c_str(), "org.freedesktop.portal.Session",
                                    "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                    nullptr);
        session.clear();
        started = false;
    }
};

Result<std::unique_ptr<PortalRemoteDesktop>> PortalRemoteDesktop::create() {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        return make_error(std::string("no session bus: ") + error->message);
    auto state = std::make_unique<State>();
    state->bus = bus;
    std::unique_ptr<PortalRemoteDesktop> portal(new PortalRemoteDesktop(std::move(state)));
    if (portal_version(bus, kInterface) == 0)
        return make_error("the desktop portal has no RemoteDesktop");
    if (!(portal_version(bus, kInterface, "AvailableDeviceTypes") & kKeyboard))
        return make_error("the desktop portal's RemoteDesktop gives no keyboard");
    return portal;
}

PortalRemoteDesktop::PortalRemoteDesktop(std::unique_ptr<State> state) : m_state(std::move(state)) {}

PortalRemoteDesktop::~PortalRemoteDesktop() {
    m_state->close_session();
    g_object_unref(m_state->bus);
}

bool PortalRemoteDesktop::started() const { return m_state->started; }

// A session the user did not allow is closed, so that the next key asks again in a new one.
Result<void> PortalRemoteDesktop::start() {
    auto begun = open_session();
    if (!begun)
        m_state->close_session();
    return begun;
}

Result<void> PortalRemoteDesktop::open_session() {
    // A token of its own: the portal makes the session's path of the token, and the global shortcut's
    // session, on the same bus connection, is "wordlark".
    auto session = create_portal_session(m_state->bus, kInterface, "wordlark_keyboard", {}, kAnswerTimeout);
    if (!session)
        return session.error();
    m_state->session = *session;

    std::string token = portal_token();
    auto selected =
        call_portal(m_state->bus, kInterface, "SelectDevices",
                    g_variant_new("(o@a{sv})", m_state->session.c_str(),
                                  portal_options(token, {{"types", g_variant_new_uint32(kKeyboard)}})),
                    token, kAnswerTimeout);
    if (!selected)
        return selected.error();

    token = portal_token();
    auto started =
        call_portal(m_state->bus, kInterface, "Start",
                    g_variant_new("(os@a{sv})", m_state->session.c_str(), "", portal_options(token, {})),
                    token, kConsentTimeout);
    guint32 devices = 0;
    if (started && !g_variant_lookup(started->get(), "devices", "u", &devices))
        devices = 0;
    if (!started || !(devices & kKeyboard))
        return not_allowed(started ? "the desktop allowed no keyboard" : started.error().message);
    m_state->started = true;
    return {};
}

Result<void> PortalRemoteDesktop::press(const std::vector<std::uint32_t>& held, std::uint32_t key) {
    if (!m_state->started)
        if (auto begun = start(); !begun)
            return begun;
    auto notify = [&](std::uint32_t code, bool down) -> Result<void> {
        g_autoptr(GError) error = nullptr;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
            m_state->bus, kPortalName, kPortalPath, kInterface, "NotifyKeyboardKeycode",
            g_variant_new("(oa{sv}iu)", m_state->session.c_str(), &options, static_cast<gint32>(code),
                          down ? 1u : 0u),
            nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (!reply)
            return make_error(std::string("the desktop portal took no key: ") + error->message);
        return {};
    };
    for (auto code : held)
        if (auto sent = notify(code, true); !sent)
            return sent;
    auto down = notify(key, true);
    auto up = notify(key, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        (void)notify(*it, false); // dropped: a failure to let go is reported by the press itself
    if (!down)
        return down;
    return up;
}

} // namespace wordlark::wayland
