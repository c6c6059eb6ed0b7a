#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace wordlark {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> body;
    // Replaces the client's own time-out for this request, from connecting to the end of the body.
    std::optional<std::chrono::milliseconds> timeout;
    // The longest body taken; a longer one ends the request, with `body_error` saying so.
    std::size_t max_body_bytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    std::string body;
    // Set when the response arrived but its body could not be read whole (the connection was cut, the
    // time-out ended while reading, or the body was longer than allowed); `body` then holds what did arrive.
    std::optional<Error> body_error;
};

struct HttpClientOptions {
    std::optional<std::chrono::milliseconds> timeout; // whole exchange; none means no limit
    std::optional<long> max_idle_per_host;            // none means no limit
};

// An HTTP(S) client over libcurl. One client may be used by any number of threads at once: each request
// runs on its own connection, taken from the idle connections kept per host (scheme, host and port) when
// one is there; afterwards it is kept for the next request unless that host already has
// `max_idle_per_host` idle ones. Name lookups and TLS sessions are shared between requests.
// Nothing of a request or its headers is ever printed.
class HttpClient {
  public:
    static Result<std::shared_ptr<HttpClient>> build(const HttpClientOptions& options);
    static std::shared_ptr<HttpClient> build_default();
    ~HttpClient();

    Result<HttpResponse> http_request(const HttpRequest& request);

    struct Impl;

  private:
    explicit HttpClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Parses the whole body as one JSON value; the error says what and where, as a JSON reader words it.
Result<nlohmann::json> http_read_json(const HttpResponse& response);

// The standard reason phrase of a status code ("Bad Gateway"), or none.
std::optional<std::string_view> http_reason_phrase(long status);
// The code, a blank and its reason phrase ("502 Bad Gateway"), or "<unknown status code>" in its place.
std::string http_status_text(long status);

} // namespace wordlark
