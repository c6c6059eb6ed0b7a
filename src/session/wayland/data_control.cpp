#include "session/wayland/data_control.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <map>
#include <vector>

#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace wordlark::wayland {

namespace {

// Text types in the order we prefer them, as toolkits name them.
constexpr std::array<const char*, 5> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                                   "TEXT", "STRING"};
constexpr auto kReadTimeout = std::chrono::milliseconds(1000);

struct Offer {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
};

struct Source {
    zwlr_data_control_source_v1* source = nullptr;
    std::vector<std::pair<std::string, std::string>> formats;
    Selection which = Selection::Clipboard;
    std::function<void(Selection, const std::string&)>* on_send = nullptr;

    const std::string* data_of(const std::string& type) const {
        for (const auto& [offered, data] : formats)
            if (offered == type)
                return &data;
        return nullptr;
    }
};

} // namespace

struct DataControl::State {
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    std::map<zwlr_data_control_offer_v1*, Offer> offers;
    std::map<Selection, zwlr_data_control_offer_v1*> current;
    std::map<Selection, std::unique_ptr<Source>> ours;
    std::function<void(Selection, const std::string&)> on_send;
    bool finished = false;

    void forget_offer(zwlr_data_control_offer_v1* offer) {
        if (!offer)
            return;
        bool still_used =
            std::any_of(current.begin(), current.end(), [&](auto& c) { return c.second == offer; });
        if (still_used)
            return;
        offers.erase(offer);
        zwlr_data_control_offer_v1_destroy(offer);
    }

    void replace(Selection which, zwlr_data_control_offer_v1* offer) {
        auto previous = current[which];
        current[which] = offer;
        if (previous != offer)
            forget_offer(previous);
    }
};

namespace {

using State = DataControl::State;

void on_offer_type(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
    auto* state = static_cast<State*>(data);
    state->offers[offer].types.emplace_back(type);
}

const zwlr_data_control_offer_v1_listener kOfferListener = {&on_offer_type};

void on_data_offer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    auto* state = static_cast<State*>(data);
    state->offers[offer].offer = offer;
    zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, state);
}

void on_selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<State*>(data)->replace(Selection::Clipboard, offer);
}

void on_primary_selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<State*>(data)->replace(Selection::Primary, offer);
}

void on_finished(void* data, zwlr_data_control_device_v1*) { static_cast<State*>(data)->finished = true; }

const zwlr_data_control_device_v1_listener kDeviceListener = {&on_data_offer, &on_selection, &on_finished,
                                                              &on_primary_selection};

void on_send(void* data, zwlr_data_control_source_v1*, const char* type, int fd) {
    auto* source = static_cast<Source*>(data);
    const std::string* found = source->data_of(type);
    static const std::string nothing;
    const std::string& text = found ? *found : nothing;
    if (source->on_send && *source->on_send)
        (*source->on_send)(source->which, type);
    // The reader waits for the end of the data: write it whole, then close.
    for (std::size_t sent = 0; sent < text.size();) {
        ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // dropped: the reader went away
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void on_cancelled(void* data, zwlr_data_control_source_v1* source) {
    auto* ours = static_cast<Source*>(data);
    zwlr_data_control_source_v1_destroy(source);
    ours->source = nullptr;
}

const zwlr_data_control_source_v1_listener kSourceListener = {&on_send, &on_cancelled};

Result<std::string> read_all(int fd, std::chrono::milliseconds timeout);

std::optional<std::string> text_type(const std::vector<std::string>& types) {
    for (const char* wanted : kTextTypes)
        if (std::find(types.begin(), types.end(), wanted) != types.end())
            return std::string(wanted);
    return std::nullopt;
}

} // namespace

Result<std::string> read_offered(int fd, std::chrono::milliseconds timeout) {
    auto text = read_all(fd, timeout);
    ::close(fd);
    return text;
}

namespace {

Result<std::string> read_all(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return make_error("the selection's owner did not send its text in time");
        pollfd in{fd, POLLIN, 0};
        int ready = ::poll(&in, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return make_error("cannot read the selection");
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

Result<std::unique_ptr<DataControl>> DataControl::create(Connection& connection) {
    auto state = std::make_unique<State>();
    std::uint32_t version = 0;
    state->manager = static_cast<zwlr_data_control_manager_v1*>(
        connection.bind(&zwlr_data_control_manager_v1_interface, 2, &version));
    if (!state->manager)
        return make_error("the compositor offers no data-control");
    if (version < 2) {
        zwlr_data_control_manager_v1_destroy(state->manager);
        return make_error("the compositor's data-control has no PRIMARY selection");
    }
    wl_seat* seat = connection.seat();
    if (!seat) {
        zwlr_data_control_manager_v1_destroy(state->manager);
        return make_error("the compositor has no seat");
    }
    state->device = zwlr_data_control_manager_v1_get_data_device(state->manager, seat);
    zwlr_data_control_device_v1_add_listener(state->device, &kDeviceListener, state.get());
    std::unique_ptr<DataControl> control(new DataControl(connection, std::move(state)));
    // The device tells the selections as they stand in its first events.
    if (auto answered = connection.roundtrip(); !answered)
        return answered.error();
    return control;
}

DataControl::DataControl(Connection& connection, std::unique_ptr<State> state)
    : m_connection(connection), m_state(std::move(state)) {}

DataControl::~DataControl() {
    for (auto& [which, source] : m_state->ours)
        if (source->source)
            zwlr_data_control_source_v1_destroy(source->source);
    for (auto& [offer, entry] : m_state->offers)
        zwlr_data_control_offer_v1_destroy(offer);
    zwlr_data_control_device_v1_destroy(m_state->device);
    zwlr_data_control_manager_v1_destroy(m_state->manager);
    (void)m_connection.flush(); // dropped: the objects go with the connection anyway
}

bool DataControl::owns(Selection which) const {
    auto ours = m_state->ours.find(which);
    return ours != m_state->ours.end() && ours->second->source;
}

Result<std::vector<std::string>> DataControl::offered_types(Selection which) {
    if (auto answered = m_connection.roundtrip(); !answered)
        return answered.error();
    if (owns(which)) {
        std::vector<std::string> types;
        for (const auto& [type, data] : m_state->ours[which]->formats)
            types.push_back(type);
        return types;
    }
    auto offer = m_state->current[which];
    if (!offer)
        return std::vector<std::string>();
    return m_state->offers[offer].types;
}

Result<int> DataControl::receive(Selection which, const std::string& type) {
    if (m_state->finished)
        return make_error("the seat's data device is gone");
    if (owns(which))
        return make_error("the selection is ours");
    auto offer = m_state->current[which];
    if (!offer)
        return make_error("the selection is empty");
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        return make_error("cannot make a pipe for the selection");
    zwlr_data_control_offer_v1_receive(offer, type.c_str(), pipe_ends[1]);
    auto sent = m_connection.flush();
    ::close(pipe_ends[1]);
    if (!sent) {
        ::close(pipe_ends[0]);
        return sent.error();
    }
    return pipe_ends[0];
}

Result<std::optional<std::string>> DataControl::read(Selection which, const std::string& type) {
    if (owns(which)) {
        const std::string* data = m_state->ours[which]->data_of(type);
        return data ? std::optional<std::string>(*data) : std::nullopt;
    }
    auto fd = receive(which, type);
    if (!fd)
        return fd.error();
    auto data = read_offered(*fd, kReadTimeout);
    if (!data)
        return data.error();
    return std::optional<std::string>(std::move(*data));
}

Result<std::optional<std::string>> DataControl::read_text(Selection which) {
    auto types = offered_types(which);
    if (!types)
        return types.error();
    if (m_state->finished)
        return make_error("the seat's data device is gone");
    auto type = text_type(*types);
    if (!type)
        return std::optional<std::string>();
    return read(which, *type);
}

void DataControl::on_send(std::function<void(Selection, const std::string&)> handler) {
    m_state->on_send = std::move(handler);
}

Result<void> DataControl::set_text(Selection which, const std::string& text) {
    std::vector<std::pair<std::string, std::string>> formats;
    for (const char* type : kTextTypes)
        formats.emplace_back(type, text);
    return set_formats(which, std::move(formats));
}

Result<void> DataControl::set_formats(Selection which,
                                      std::vector<std::pair<std::string, std::string>> formats) {
    auto& ours = m_state->ours[which];
    if (ours && ours->source)
        zwlr_data_control_source_v1_destroy(ours->source);
    ours = std::make_unique<Source>();
    ours->formats = std::move(formats);
    ours->which = which;
    ours->on_send = &m_state->on_send;
    ours->source = zwlr_data_control_manager_v1_create_data_source(m_state->manager);
    zwlr_data_control_source_v1_add_listener(ours->source, &kSourceListener, ours.get());
    for (const auto& [type, data] : ours->formats)
        zwlr_data_control_source_v1_offer(ours->source, type.c_str());
    if (which == Selection::Primary)
        zwlr_data_control_device_v1_set_primary_selection(m_state->device, ours->source);
    else
        zwlr_data_control_device_v1_set_selection(m_state->device, ours->source);
    return m_connection.roundtrip();
}

} // namespace wordlark::wayland
