#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <strings.h>

namespace wordlark::testing {

namespace {

// A listening socket on 127.0.0.1 and a port chosen by the system.
std::pair<int, int> listen_on_loopback(int backlog) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, backlog) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return {fd, ntohs(address.sin_port)};
}

std::string loopback_base(int port) { return "http://127.0.0.1:" + std::to_string(port); }

} // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return "";
}

bool RecordedRequest::has_header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

LoopbackServer::LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
    auto record = [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            RecordedRequest recorded{request.method, request.path, {}, request.body, request.remote_port};
            for (const auto& [name, value] : request.headers)
                recorded.headers.emplace(name, value);
            m_requests.push_back(std::move(recorded));
        }
        m_handler(request, response);
    };
    m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    m_server.set_tcp_nodelay(true);
    m_server.Get(".*", record);
    m_server.Post(".*", record);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    for (int i = 0; i < 500 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackServer::Handler endless_body(std::size_t bound) {
    return [bound](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/json", [bound](std::size_t offset, httplib::DataSink& sink) {
                static const std::string chunk = "[" + std::string(64 * 1024 - 1, ' ');
                if (offset >= bound) {
                    sink.done();
                    return true;
                }
                return sink.write(chunk.data(), chunk.size());
            });
    };
}

LoopbackServer::~LoopbackServer() {
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::base() const { return loopback_base(m_port); }

std::vector<RecordedRequest> LoopbackServer::requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

RawServer::RawServer(std::string reply, bool hang) : m_reply(std::move(reply)), m_hang(hang) {
    std::tie(m_listener, m_port) = listen_on_loopback(16);
    m_thread = std::thread([this] {
        while (!m_stopping) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++m_connections;
            serve(client);
        }
    });
}

void RawServer::serve(int client) {
    std::string request;
    char buffer[4096];
    // Read up to the end of the headers, then as much body as Content-Length announces; bounded by a
    // 5 s wait per read so a stuck client cannot hold the test.
    std::size_t wanted = std::string::npos;
    while (!m_stopping && (wanted == std::string::npos || request.size() < wanted)) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, 5000) <= 0)
            break;
        ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0)
            break;
        request.append(buffer, std::size_t(got));
        if (wanted == std::string::npos) {
            auto end = request.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            std::size_t body = 0;
            for (auto pos = request.find("\r\n"); pos < end; pos = request.find("\r\n", pos + 2))
                if (strncasecmp(request.c_str() + pos + 2, "content-length:", 15) == 0)
                    body = std::stoul(request.substr(pos + 17));
            wanted = end + 4 + body;
        }
    }
    (void)!write(client, m_reply.data(), m_reply.size());
    if (m_hang) {
        std::lock_guard lock(m_mutex);
        m_clients.push_back(client);
    } else {
        shutdown(client, SHUT_RDWR);
        close(client);
    }
}

RawServer::~RawServer() {
    m_stopping = true;
    m_thread.join();
    for (int client : m_clients)
        close(client);
    close(m_listener);
}

std::string RawServer::base() const { return loopback_base(m_port); }

SilentServer::SilentServer() { std::tie(m_listener, m_port) = listen_on_loopback(16); }
SilentServer::~SilentServer() { close(m_listener); }
std::string SilentServer::base() const { return loopback_base(m_port); }

std::string refused_base() {
    auto [fd, port] = listen_on_loopback(1);
    close(fd);
    return loopback_base(port);
}

} // namespace wordlark::testing
