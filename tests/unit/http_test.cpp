#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <set>
#include <thread>

#include "shell/byte_size_text.h"
#include "shell/http.h"
#include "support/loopback.h"

using namespace wordlark;
using namespace wordlark::testing;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<HttpClient> client_with(std::optional<std::chrono::milliseconds> timeout,
                                        std::optional<long> idle = std::nullopt) {
    auto client = HttpClient::build({.timeout = timeout, .max_idle_per_host = idle});
    EXPECT_TRUE(client.ok());
    return *client;
}

std::string header_of(const HttpResponse& response, const std::string& name) {
    for (const auto& [key, value] : response.headers)
        if (key == name)
            return value;
    return "";
}

// Holds handlers until `count` of them wait together, so that requests overlap for certain; bounded so
// that a fault cannot hang the test.
class Gathering {
  public:
    explicit Gathering(int count) : m_count(count) {}
    void arrive() {
        std::unique_lock lock(m_mutex);
        if (++m_arrived >= m_count)
            m_all.notify_all();
        m_all.wait_for(lock, 5s, [&] { return m_arrived >= m_count; });
    }
    void reset() {
        std::lock_guard lock(m_mutex);
        m_arrived = 0;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_all;
    int m_count;
    int m_arrived = 0;
};

} // namespace

TEST(HttpClient, GetAndPostCarryHeadersBodyAndStatus) {
    LoopbackServer server([](const httplib::Request& request, httplib::Response& response) {
        response.status = request.method == "POST" ? 201 : 200;
        response.set_header("X-Answer", "42");
        response.set_content(request.method + " " + request.path + " " + request.body, "text/plain");
    });
    auto client = client_with(5s);

    auto got =
        client->http_request({.url = server.base() + "/a/b?c=d", .headers = {{"User-Agent", "Agent/1"}}});
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "GET /a/b ");
    EXPECT_EQ(header_of(*got, "X-Answer"), "42");
    EXPECT_EQ(header_of(*got, "Content-Type"), "text/plain");
    EXPECT_FALSE(got->body_error);

    auto posted = client->http_request({.method = "POST",
                                        .url = server.base() + "/post",
                                        .headers = {{"Content-Type", "application/json"}},
                                        .body = std::string(100'000, 'x')});
    ASSERT_TRUE(posted.ok()) << posted.error().message;
    EXPECT_EQ(posted->status, 201);
    EXPECT_EQ(posted->body, "POST /post " + std::string(100'000, 'x'));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("User-Agent"), "Agent/1");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_FALSE(requests[1].has_header("Expect")) << "no 100-continue round trip";
    EXPECT_EQ(requests[0].remote_port, requests[1].remote_port) << "the idle connection is used again";
}

TEST(HttpClient, ManyThreadsShareOneClient) {
    LoopbackServer server([](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_param_value("n"), "text/plain");
    });
    auto client = client_with(10s, 4);
    constexpr int threads = 16, per_thread = 20;
    std::atomic<int> right{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                std::string n = std::to_string(t * 1000 + i);
                auto got = client->http_request({.url = server.base() + "/?n=" + n});
                if (got.ok() && got->status == 200 && got->body == n)
                    ++right;
            }
        });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(right, threads * per_thread);
}

TEST(HttpClient, KeepsAtMostFourIdleConnectionsPerHost) {
    Gathering gathering(8);
    LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
        gathering.arrive();
        response.set_content("ok", "text/plain");
    });
    auto client = client_with(10s, 4);
    auto burst = [&] {
        std::vector<std::thread> workers;
        for (int i = 0; i < 8; ++i)
            workers.emplace_back(
                [&] { EXPECT_TRUE(client->http_request({.url = server.base() + "/"}).ok()); });
        for (auto& worker : workers)
            worker.join();
    };
    burst();
    std::set<int> first;
    for (const auto& request : server.requests())
        first.insert(request.remote_port);
    ASSERT_EQ(first.size(), 8u) << "eight requests at once use eight connections";
    gathering.reset();
    burst();
    auto requests = server.requests();
    int reused = 0;
    for (std::size_t i = 8; i < requests.size(); ++i)
        reused += first.count(requests[i].remote_port);
    EXPECT_EQ(reused, 4) << "four of the eight connections were kept";
}

TEST(HttpClient, TimeOutsOfClientAndRequest) {
    LoopbackServer slow([](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(400ms);
        response.set_content("late", "text/plain");
    });
    SilentServer silent;

    auto client = client_with(150ms);
    auto timed_out = client->http_request({.url = slow.base() + "/"});
    ASSERT_FALSE(timed_out.ok());
    EXPECT_NE(timed_out.error().message.find("timed out"), std::string::npos) << timed_out.error().message;

    // A request's own time-out replaces the client's, longer as well as shorter.
    auto longer = client->http_request({.url = slow.base() + "/", .timeout = 5s});
    ASSERT_TRUE(longer.ok()) << longer.error().message;
    EXPECT_EQ(longer->body, "late");

    auto no_limit = client_with(std::nullopt);
    auto shorter = no_limit->http_request({.url = silent.base() + "/", .timeout = 100ms});
    ASSERT_FALSE(shorter.ok());
    EXPECT_NE(shorter.error().message.find("timed out"), std::string::npos) << shorter.error().message;
}

TEST(HttpClient, TransportFailuresAndCutBodies) {
    auto client = client_with(2s);
    auto refused = client->http_request({.url = refused_base() + "/"});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("onnect"), std::string::npos) << refused.error().message;

    auto malformed = client->http_request({.url = "not a url"});
    EXPECT_FALSE(malformed.ok());
    auto other_scheme = client->http_request({.url = "file:///etc/passwd"});
    EXPECT_FALSE(other_scheme.ok());

    // The response arrives, its body does not: a body error, with the status known.
    RawServer cut("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"choi");
    auto partial = client->http_request({.url = cut.base() + "/"});
    ASSERT_TRUE(partial.ok()) << partial.error().message;
    EXPECT_EQ(partial->status, 200);
    ASSERT_TRUE(partial->body_error);
    auto parsed = http_read_json(*partial);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message, partial->body_error->message);
    EXPECT_NE(parsed.error().message.find("94 bytes remaining"), std::string::npos) << parsed.error().message;

    RawServer stalled("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 100\r\n\r\n<html>", true);
    auto stuck = client->http_request({.url = stalled.base() + "/", .timeout = 300ms});
    ASSERT_TRUE(stuck.ok()) << stuck.error().message;
    EXPECT_EQ(stuck->status, 502);
    ASSERT_TRUE(stuck->body_error);
    EXPECT_NE(stuck->body_error->message.find("timed out"), std::string::npos) << stuck->body_error->message;
}

TEST(HttpClient, RedirectsOnlyForGet) {
    LoopbackServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/old")
            response.set_redirect("/new", 302);
        else
            response.set_content("new " + request.method, "text/plain");
    });
    auto client = client_with(5s);
    auto got = client->http_request({.url = server.base() + "/old"});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "new GET");
    auto posted = client->http_request({.method = "POST", .url = server.base() + "/old", .body = "{}"});
    ASSERT_TRUE(posted.ok());
    EXPECT_EQ(posted->status, 302);
}

TEST(HttpClient, HeaderLinesCannotBeInjected) {
    LoopbackServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    auto client = client_with(5s);
    auto injected = client->http_request(
        {.url = server.base() + "/", .headers = {{"Authorization", "Bearer sk-secret\r\nX-Evil: 1"}}});
    ASSERT_FALSE(injected.ok());
    EXPECT_EQ(injected.error().message.find("sk-secret"), std::string::npos) << "the value stays secret";
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, ReadJsonErrorsSayWhatAndWhere) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<html><body>Bad Gateway</body></html>", "error decoding response body: syntax error while parsing "
                                                  "value - invalid literal at line 1 column 1"},
        {"", "error decoding response body: syntax error while parsing value - unexpected end of input; "
             "expected '[', '{', or a literal at line 1 column 1"},
        {"\n\n", "error decoding response body: syntax error while parsing value - unexpected end of input; "
                 "expected '[', '{', or a literal at line 3 column 1"},
        {"{} 1",
         "error decoding response body: syntax error while parsing value - unexpected number literal; "
         "expected end of input at line 1 column 4"},
        {"{\"a\":}",
         "error decoding response body: syntax error while parsing value - unexpected '}'; expected "
         "'[', '{', or a literal at line 1 column 6"},
        {"\"\xff\"", "error decoding response body: syntax error while parsing value - invalid string: "
                     "ill-formed UTF-8 byte at line 1 column 2"},
    };
    for (const auto& [body, message] : cases) {
        SCOPED_TRACE(body);
        auto parsed = http_read_json(HttpResponse{.status = 200, .body = body});
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().message, message);
    }
    auto parsed = http_read_json(HttpResponse{.status = 200, .body = " {\"a\": [1, \"é\"]} "});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ((*parsed)["a"][1], "é");
}

TEST(HttpClient, StatusTexts) {
    const std::vector<std::pair<long, std::string>> cases = {
        {200, "200 OK"},
        {401, "401 Unauthorized"},
        {404, "404 Not Found"},
        {429, "429 Too Many Requests"},
        {502, "502 Bad Gateway"},
        {503, "503 Service Unavailable"},
        {299, "299 <unknown status code>"},
        {0, "0 <unknown status code>"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(http_status_text(status), text);
}

// A body past the request's limit ends the request: what arrived is kept, and no more than the limit.
TEST(HttpClient, ABodyPastItsLimitEndsTheRequest) {
    LoopbackServer endless(endless_body());
    auto client = HttpClient::build_default();
    for (std::size_t limit : {std::size_t(64 * 1024), std::size_t(1024 * 1024)}) {
        SCOPED_TRACE(limit);
        auto response = client->http_request({.url = endless.base() + "/", .max_body_bytes = limit});
        ASSERT_TRUE(response.ok()) << response.error().message;
        EXPECT_EQ(response->status, 200);
        ASSERT_TRUE(response->body_error);
        EXPECT_EQ(response->body_error->message,
                  "error reading the response body: the body is longer than " + byte_size_text(limit));
        EXPECT_LE(response->body.size(), limit);
        EXPECT_FALSE(http_read_json(*response).ok());
    }
}
