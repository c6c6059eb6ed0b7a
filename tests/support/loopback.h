#pragma once

// Real servers on 127.0.0.1 for tests of the HTTP client and the commands that use it.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace wordlark::testing {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers; // names as sent
    std::string body;
    int remote_port = 0; // tells connections apart

    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

// An HTTP server (cpp-httplib) on a free port of 127.0.0.1 that answers every request with `handler`
// and records what it received.
class LoopbackServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();

    std::string base() const; // "http://127.0.0.1:PORT"
    int port() const { return m_port; }
    std::vector<RecordedRequest> requests();

  private:
    httplib::Server m_server;
    Handler m_handler;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
};

// A handler whose answer is a chunked JSON-looking body that does not end: chunks are sent until the client
// stops reading, or `bound` bytes have gone out.
LoopbackServer::Handler endless_body(std::size_t bound = 256 * 1024 * 1024);

// A TCP server on 127.0.0.1 that answers each connection with fixed bytes once it has read a request's
// headers (and its body, when Content-Length says there is one). It then closes the connection, or with
// `hang` keeps it open without sending more until the server ends.
class RawServer {
  public:
    explicit RawServer(std::string reply, bool hang = false);
    ~RawServer();
    std::string base() const;
    int connections() const { return m_connections; }

  private:
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::string m_reply;
    bool m_hang;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<int> m_clients;
};

// A server that accepts connections into its backlog and never reads or answers.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    std::string base() const;

  private:
    int m_listener = -1;
    int m_port = 0;
};

// The base address of a port of 127.0.0.1 on which nothing listens.
std::string refused_base();

} // namespace wordlark::testing
