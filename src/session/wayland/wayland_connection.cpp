#include "session/wayland/wayland_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wayland-client.h>

namespace wordlark::wayland {

namespace {

void on_global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
    static_cast<std::vector<Global>*>(data)->push_back({name, interface, version});
}

void on_global_remove(void* data, wl_registry*, std::uint32_t name) {
    auto* globals = static_cast<std::vector<Global>*>(data);
    std::erase_if(*globals, [name](const Global& global) { return global.name == name; });
}

const wl_registry_listener kRegistryListener = {&on_global, &on_global_remove};

void on_capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    *static_cast<std::uint32_t*>(data) = capabilities;
}

void on_seat_name(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {&on_capabilities, &on_seat_name};

} // namespace

Result<std::unique_ptr<Connection>> Connection::open(const std::string& socket) {
    std::unique_ptr<Connection> connection(new Connection);
    connection->m_display = wl_display_connect(socket.empty() ? nullptr : socket.c_str());
    if (!connection->m_display)
        return make_error(std::string("no Wayland compositor to connect to: ") + std::strerror(errno));
    connection->m_registry = wl_display_get_registry(connection->m_display);
    wl_registry_add_listener(connection->m_registry, &kRegistryListener, &connection->m_globals);
    if (auto answered = connection->roundtrip(); !answered)
        return answered.error();
    return connection;
}

Connection::~Connection() {
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

std::optional<Global> Connection::global(std::string_view interface) const {
    auto found = std::find_if(m_globals.begin(), m_globals.end(),
                              [&](const Global& global) { return global.interface == interface; });
    if (found == m_globals.end())
        return std::nullopt;
    return *found;
}

void* Connection::bind(const wl_interface* interface, std::uint32_t max_version, std::uint32_t* bound) {
    auto offered = global(interface->name);
    if (!offered)
        return nullptr;
    std::uint32_t version = std::min(offered->version, max_version);
    if (bound)
        *bound = version;
    return wl_registry_bind(m_registry, offered->name, interface, version);
}

wl_seat* Connection::seat() {
    if (!m_seat) {
        m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 7));
        if (m_seat)
            wl_seat_add_listener(m_seat, &kSeatListener, &m_seat_capabilities);
    }
    return m_seat;
}

std::uint32_t Connection::seat_capabilities() {
    if (!seat() || !roundtrip())
        return 0;
    return m_seat_capabilities;
}

Result<void> Connection::failure(const char* step) const {
    int code = wl_display_get_error(m_display);
    std::uint32_t id = 0;
    const wl_interface* interface = nullptr;
    if (code == EPROTO) {
        std::uint32_t protocol_code = wl_display_get_protocol_error(m_display, &interface, &id);
        return make_error(std::string(step) + ": protocol error " + std::to_string(protocol_code) + " on " +
                          (interface ? interface->name : "an object"));
    }
    return make_error(std::string(step) + ": " + std::strerror(code ? code : errno));
}

Result<void> Connection::roundtrip() {
    if (wl_display_roundtrip(m_display) < 0)
        return failure("the compositor did not answer");
    return {};
}

Result<void> Connection::flush() {
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN)
            return failure("cannot send to the compositor");
        pollfd out{wl_display_get_fd(m_display), POLLOUT, 0};
        if (::poll(&out, 1, 1000) <= 0)
            return failure("the compositor takes nothing more");
    }
    return {};
}

Result<void> Connection::dispatch_until(const std::function<bool()>& done,
                                        std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (wl_display_dispatch_pending(m_display) < 0)
            return failure("cannot read the compositor's events");
        if (done())
            return {};
        if (auto sent = flush(); !sent)
            return sent;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return make_error("the compositor did not answer in time");
        while (wl_display_prepare_read(m_display) != 0)
            wl_display_dispatch_pending(m_display);
        pollfd in{wl_display_get_fd(m_display), POLLIN, 0};
        int ready = ::poll(&in, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            if (wl_display_read_events(m_display) < 0)
                return failure("cannot read the compositor's events");
        } else {
            wl_display_cancel_read(m_display);
        }
    }
    return {};
}

} // namespace wordlark::wayland
