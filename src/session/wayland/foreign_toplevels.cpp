#include "session/wayland/foreign_toplevels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <list>

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace wordlark::wayland {

namespace {

struct Handle {
    ForeignToplevels::State* state = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    Toplevel shown;   // as of the last "done"
    Toplevel pending; // gathered since
    std::uint64_t last_activated = 0;
    bool closed = false;
};

} // namespace

struct ForeignToplevels::State {
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    std::list<Handle> handles;
    std::uint64_t activations = 0;
};

namespace {

Handle& handle_of(void* data) { return *static_cast<Handle*>(data); }

void on_title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    handle_of(data).pending.title = title;
}

void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1*, const char* app_id) {
    handle_of(data).pending.app_id = app_id;
}

void on_output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void on_state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    bool activated = false;
    const auto* entries = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
        activated = activated || entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    handle_of(data).pending.activated = activated;
}

void on_done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto& entry = handle_of(data);
    if (entry.pending.activated && !entry.shown.activated)
        entry.last_activated = ++entry.state->activations;
    entry.shown = entry.pending;
}

void on_closed(void* data, zwlr_foreign_toplevel_handle_v1*) { handle_of(data).closed = true; }

void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    &on_title, &on_app_id, &on_output, &on_output, &on_state, &on_done, &on_closed, &on_parent};

void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* state = static_cast<ForeignToplevels::State*>(data);
    auto& entry = state->handles.emplace_back();
    entry.state = state;
    entry.handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, &entry);
}

void on_finished(void*, zwlr_foreign_toplevel_manager_v1*) {}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {&on_toplevel, &on_finished};

void drop_closed(ForeignToplevels::State& state) {
    for (auto it = state.handles.begin(); it != state.handles.end();) {
        if (it->closed) {
            zwlr_foreign_toplevel_handle_v1_destroy(it->handle);
            it = state.handles.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

Result<std::unique_ptr<ForeignToplevels>> ForeignToplevels::create(Connection& connection) {
    auto state = std::make_unique<State>();
    state->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        connection.bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (!state->manager)
        return make_error("the compositor offers no foreign-toplevel management");
    zwlr_foreign_toplevel_manager_v1_add_listener(state->manager, &kManagerListener, state.get());
    std::unique_ptr<ForeignToplevels> toplevels(new ForeignToplevels(connection, std::move(state)));
    // The first round announces the windows, the second their titles, ids and states.
    for (int round = 0; round < 2; ++round)
        if (auto answered = connection.roundtrip(); !answered)
            return answered.error();
    return toplevels;
}

ForeignToplevels::ForeignToplevels(Connection& connection, std::unique_ptr<State> state)
    : m_connection(connection), m_state(std::move(state)) {}

ForeignToplevels::~ForeignToplevels() {
    for (auto& entry : m_state->handles)
        zwlr_foreign_toplevel_handle_v1_destroy(entry.handle);
    zwlr_foreign_toplevel_manager_v1_stop(m_state->manager);
    zwlr_foreign_toplevel_manager_v1_destroy(m_state->manager);
    (void)m_connection.flush(); // dropped: the objects go with the connection anyway
}

std::vector<Toplevel> ForeignToplevels::toplevels() const {
    std::vector<Toplevel> all;
    for (const auto& entry : m_state->handles)
        if (!entry.closed)
            all.push_back(entry.shown);
    return all;
}

Result<std::optional<Toplevel>> ForeignToplevels::front_most() {
    if (auto answered = m_connection.roundtrip(); !answered)
        return answered.error();
    drop_closed(*m_state);
    for (const auto& entry : m_state->handles)
        if (entry.shown.activated)
            return std::optional<Toplevel>(entry.shown);
    return std::optional<Toplevel>();
}

Result<void> ForeignToplevels::activate(const std::string& app_id) {
    if (auto answered = m_connection.roundtrip(); !answered)
        return answered;
    drop_closed(*m_state);
    Handle* best = nullptr;
    for (auto& entry : m_state->handles) {
        if (entry.shown.app_id != app_id)
            continue;
        auto rank = [](const Handle& h) { return std::pair(h.shown.activated, h.last_activated); };
        if (!best || rank(entry) >= rank(*best))
            best = &entry;
    }
    if (!best)
        return make_error("no window of \"" + app_id + "\"");
    if (best->shown.activated)
        return {};
    wl_seat* seat = m_connection.seat();
    if (!seat)
        return make_error("the compositor has no seat");
    zwlr_foreign_toplevel_handle_v1_activate(best->handle, seat);
    return m_connection.dispatch_until([best] { return best->shown.activated || best->closed; },
                                       std::chrono::milliseconds(2000));
}

} // namespace wordlark::wayland
