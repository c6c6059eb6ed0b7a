#include "session/wayland/plasma_windows.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <sstream>

#include <wayland-client.h>

#include "plasma-window-management-client-protocol.h"

namespace wordlark::wayland {

namespace {

constexpr std::uint32_t kLeastVersion = 13; // windows named by uuid

struct Window {
    org_kde_plasma_window* window = nullptr;
    std::string uuid;
    Toplevel shown;
    bool unmapped = false;
};

} // namespace

struct PlasmaWindows::State {
    org_kde_plasma_window_management* manager = nullptr;
    std::list<Window> windows;
    std::vector<std::string> stacking; // uuids, bottom first
};

namespace {

Window& window_of(void* data) { return *static_cast<Window*>(data); }

void on_title(void* data, org_kde_plasma_window*, const char* title) { window_of(data).shown.title = title; }
void on_app_id(void* data, org_kde_plasma_window*, const char* app_id) {
    window_of(data).shown.app_id = app_id;
}
void on_state(void* data, org_kde_plasma_window*, std::uint32_t flags) {
    window_of(data).shown.activated = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
}
void on_unmapped(void* data, org_kde_plasma_window*) { window_of(data).unmapped = true; }
void ignore_int(void*, org_kde_plasma_window*, std::int32_t) {}
void ignore_uint(void*, org_kde_plasma_window*, std::uint32_t) {}
void ignore_text(void*, org_kde_plasma_window*, const char*) {}
void ignore(void*, org_kde_plasma_window*) {}
void ignore_parent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
void ignore_geometry(void*, org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t,
                     std::uint32_t) {}
void ignore_menu(void*, org_kde_plasma_window*, const char*, const char*) {}

const org_kde_plasma_window_listener kWindowListener = {
    .title_changed = &on_title,
    .app_id_changed = &on_app_id,
    .state_changed = &on_state,
    .virtual_desktop_changed = &ignore_int,
    .themed_icon_name_changed = &ignore_text,
    .unmapped = &on_unmapped,
    .initial_state = &ignore,
    .parent_window = &ignore_parent,
    .geometry = &ignore_geometry,
    .icon_changed = &ignore,
    .pid_changed = &ignore_uint,
    .virtual_desktop_entered = &ignore_text,
    .virtual_desktop_left = &ignore_text,
    .application_menu = &ignore_menu,
    .activity_entered = &ignore_text,
    .activity_left = &ignore_text,
    .resource_name_changed = &ignore_text,
};

void on_show_desktop(void*, org_kde_plasma_window_management*, std::uint32_t) {}
void on_window(void*, org_kde_plasma_window_management*, std::uint32_t) {} // the uuid event follows
void on_stacking(void*, org_kde_plasma_window_management*, wl_array*) {}

void on_stacking_uuids(void* data, org_kde_plasma_window_management*, const char* uuids) {
    auto* state = static_cast<PlasmaWindows::State*>(data);
    state->stacking.clear();
    std::istringstream in(uuids);
    for (std::string uuid; std::getline(in, uuid, ';');)
        state->stacking.push_back(uuid);
}

void on_window_with_uuid(void* data, org_kde_plasma_window_management* manager, std::uint32_t,
                         const char* uuid) {
    auto* state = static_cast<PlasmaWindows::State*>(data);
    auto& entry = state->windows.emplace_back();
    entry.uuid = uuid;
    entry.window = org_kde_plasma_window_management_get_window_by_uuid(manager, uuid);
    org_kde_plasma_window_add_listener(entry.window, &kWindowListener, &entry);
}

const org_kde_plasma_window_management_listener kManagerListener = {
    .show_desktop_changed = &on_show_desktop,
    .window = &on_window,
    .stacking_order_changed = &on_stacking,
    .stacking_order_uuid_changed = &on_stacking_uuids,
    .window_with_uuid = &on_window_with_uuid,
};

void drop_unmapped(PlasmaWindows::State& state) {
    for (auto it = state.windows.begin(); it != state.windows.end();) {
        if (it->unmapped) {
            org_kde_plasma_window_destroy(it->window);
            it = state.windows.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

Result<std::unique_ptr<PlasmaWindows>> PlasmaWindows::create(Connection& connection) {
    auto state = std::make_unique<State>();
    std::uint32_t version = 0;
    auto offered = connection.global(org_kde_plasma_window_management_interface.name);
    if (!offered)
        return make_error("the compositor offers no plasma window management");
    if (offered->version < kLeastVersion)
        return make_error("the compositor's plasma window management is older than version 13");
    state->manager = static_cast<org_kde_plasma_window_management*>(
        connection.bind(&org_kde_plasma_window_management_interface, 16, &version));
    org_kde_plasma_window_management_add_listener(state->manager, &kManagerListener, state.get());
    std::unique_ptr<PlasmaWindows> windows(new PlasmaWindows(connection, std::move(state)));
    for (int round = 0; round < 2; ++round)
        if (auto answered = connection.roundtrip(); !answered)
            return answered.error();
    return windows;
}

PlasmaWindows::PlasmaWindows(Connection& connection, std::unique_ptr<State> state)
    : m_connection(connection), m_state(std::move(state)) {}

PlasmaWindows::~PlasmaWindows() {
    for (auto& entry : m_state->windows)
        org_kde_plasma_window_destroy(entry.window);
    org_kde_plasma_window_management_destroy(m_state->manager);
    (void)m_connection.flush(); // dropped: the objects go with the connection anyway
}

std::vector<Toplevel> PlasmaWindows::toplevels() const {
    std::vector<Toplevel> all;
    for (const auto& entry : m_state->windows)
        if (!entry.unmapped)
            all.push_back(entry.shown);
    return all;
}

Result<std::optional<Toplevel>> PlasmaWindows::front_most() {
    if (auto answered = m_connection.roundtrip(); !answered)
        return answered.error();
    drop_unmapped(*m_state);
    for (const auto& entry : m_state->windows)
        if (entry.shown.activated)
            return std::optional<Toplevel>(entry.shown);
    return std::optional<Toplevel>();
}

Result<void> PlasmaWindows::activate(const std::string& app_id) {
    if (auto answered = m_connection.roundtrip(); !answered)
        return answered;
    drop_unmapped(*m_state);
    Window* best = nullptr;
    auto height = [&](const Window& w) {
        return std::find(m_state->stacking.begin(), m_state->stacking.end(), w.uuid) -
               m_state->stacking.begin();
    };
    for (auto& entry : m_state->windows) {
        if (entry.shown.app_id != app_id)
            continue;
        if (!best || entry.shown.activated || (!best->shown.activated && height(entry) > height(*best)))
            best = &entry;
    }
    if (!best)
        return make_error("no window of \"" + app_id + "\"");
    if (best->shown.activated)
        return {};
    org_kde_plasma_window_set_state(best->window, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    return m_connection.dispatch_until([best] { return best->shown.activated || best->unmapped; },
                                       std::chrono::milliseconds(2000));
}

} // namespace wordlark::wayland
