#include "commands/updates/update_check.h"

#include <algorithm>
#include <charconv>

#include "shell/http.h"

namespace wordlark {

namespace {

constexpr std::string_view update_path = "/wp-json/wordlark/v1/app-info";
constexpr std::string_view user_agent = "Wordlark-App/1.3.0";

nlohmann::json failure(std::string_view prefix, const std::string& reason) {
    return {{"error", std::string(prefix) + reason}, {"updateAvailable", false}};
}

std::string text_member(const nlohmann::json& value, const char* key) {
    if (!value.is_object())
        return "";
    auto it = value.find(key);
    return it != value.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

std::vector<std::uint32_t> parse_version_parts(std::string_view text) {
    std::vector<std::uint32_t> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('.', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (piece.starts_with('+'))
            piece.remove_prefix(1);
        std::uint32_t number = 0;
        bool digits_only = !piece.empty() && piece.find_first_not_of("0123456789") == std::string_view::npos;
        if (digits_only) {
            auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
            if (error == std::errc() && ptr == piece.data() + piece.size())
                parts.push_back(number);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

bool is_newer_version(std::string_view latest, std::string_view current) {
    auto a = parse_version_parts(latest);
    auto b = parse_version_parts(current);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::uint32_t x = i < a.size() ? a[i] : 0;
        std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

nlohmann::json fetch_update_info(const AppHandle& app, std::chrono::milliseconds timeout) {
    constexpr std::string_view unreachable = "Could not reach update server: ";
    const std::string& base = app.deployment().update_api_base;
    if (base.empty())
        return failure(unreachable, "no update server is configured");

    // A client of its own: nothing of one check is kept for the next.
    auto client = HttpClient::build_default();
    auto response = client->http_request({
        .method = "GET",
        .url = base + std::string(update_path),
        .headers = {{"User-Agent", std::string(user_agent)}},
        .timeout = timeout,
        .max_body_bytes = 256 * 1024, // a version, an address and a changelog
    });
    if (!response)
        return failure(unreachable, response.error().message);
    // An error page or an answer without a version tells nothing of the newest version; taken as an
    // answer it would read as "you are on the latest version".
    constexpr std::string_view invalid = "Invalid response from update server: ";
    if (response->status < 200 || response->status > 299)
        return failure(invalid, "HTTP " + http_status_text(response->status));
    auto answer = http_read_json(*response);
    if (!answer)
        return failure(invalid, answer.error().message);

    std::string latest = text_member(*answer, "version");
    latest.erase(0, std::min(latest.find_first_not_of('v'), latest.size()));
    if (parse_version_parts(latest).empty())
        return failure(invalid, "the answer names no version");
    const std::string& current = app.context().package.version_text;
    const nlohmann::json* downloads = nullptr;
    if (answer->is_object()) {
        auto it = answer->find("downloads");
        if (it != answer->end() && it->is_object())
            downloads = &*it;
    }
    return {
        {"changelog", text_member(*answer, "changelog")},
        {"currentVersion", current},
        {"downloadUrl", downloads ? text_member(*downloads, update_download_key.data()) : ""},
        {"latestVersion", latest},
        {"updateAvailable", is_newer_version(latest, current)},
    };
}

nlohmann::json check_for_updates(const AppHandle& app) { return fetch_update_info(app); }

} // namespace wordlark
