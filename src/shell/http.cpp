#include "shell/http.h"

namespace wordlark {

// Placeholder until the libcurl client lands: every request fails.
struct HttpClient::Impl {
    HttpClientOptions options;
};

HttpClient::HttpClient(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HttpClient::~HttpClient() = default;

Result<std::shared_ptr<HttpClient>> HttpClient::build(const HttpClientOptions& options) {
    return std::shared_ptr<HttpClient>(new HttpClient(std::make_unique<Impl>(Impl{options})));
}

std::shared_ptr<HttpClient> HttpClient::build_default() {
    return std::shared_ptr<HttpClient>(new HttpClient(std::make_unique<Impl>()));
}

Result<HttpResponse> HttpClient::http_request(const HttpRequest&) {
    return make_error("HTTP is not built yet");
}

Result<nlohmann::json> http_read_json(const HttpResponse& response) {
    auto value = nlohmann::json::parse(response.body, nullptr, false);
    if (value.is_discarded())
        return make_error("the body is not JSON");
    return value;
}

} // namespace wordlark
