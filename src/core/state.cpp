#include "core/state.h"

namespace wordlark {

std::shared_ptr<HttpClient> build_shared_http_client() {
    auto client = HttpClient::build({.timeout = std::chrono::seconds(45), .max_idle_per_host = 4});
    if (client)
        return *client;
    return HttpClient::build_default();
}

} // namespace wordlark
