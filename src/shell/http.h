#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace wordlark {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> body;
    // Replaces the client's own time-out for this request, from connecting to the end of the body.
    std::optional<std::chrono::milliseconds> timeout;
};

struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    std::string body;
};

struct HttpClientOptions {
    std::optional<std::chrono::milliseconds> timeout; // whole exchange; none means no limit
    std::optional<long> max_idle_per_host;
};

// An HTTP(S) client over libcurl. One client may be used by any number of threads at once.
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

// Parses the whole body as one JSON value.
Result<nlohmann::json> http_read_json(const HttpResponse& response);

} // namespace wordlark
