#include "commands/web/search_google.h"

#include "commands/stores/store_access.h"

namespace wordlark {

namespace {

constexpr std::string_view query_placeholder = "{{query}}";

std::string replace_placeholder(const std::string& url, const std::string& value) {
    std::string out;
    std::size_t done = 0;
    for (auto at = url.find(query_placeholder); at != std::string::npos;
         at = url.find(query_placeholder, done)) {
        out.append(url, done, at - done);
        out += value;
        done = at + query_placeholder.size();
    }
    out.append(url, done);
    return out;
}

std::string text_or(const nlohmann::json& engine, const char* key, const char* fallback) {
    auto it = engine.find(key);
    return it != engine.end() && it->is_string() ? it->get<std::string>() : fallback;
}

} // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

nlohmann::json default_search_result(const std::string& search_base, const std::string& query) {
    return {
        {"snippet", "Click to open Google search in your browser"},
        {"title", "Search \"" + query + "\" on Google"},
        {"url", search_base + "/search?q=" + percent_encode(query)},
    };
}

std::optional<nlohmann::json> next_enabled_search_engine(const nlohmann::json& engines, std::size_t& pos) {
    while (engines.is_array() && pos < engines.size()) {
        const auto& engine = engines[pos++];
        if (!engine.is_object())
            continue;
        auto enabled = engine.find("enabled");
        if (enabled != engine.end() && enabled->is_boolean() && enabled->get<bool>())
            return engine;
    }
    return std::nullopt;
}

nlohmann::json search_google(const AppHandle& app, std::string query) {
    nlohmann::json fallback =
        nlohmann::json::array({default_search_result(app.deployment().search_base, query)});
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return fallback;
    nlohmann::json engines = (*store)->store_get("customSearchEngines").value_or(nlohmann::json());

    std::string encoded = percent_encode(query);
    nlohmann::json results = nlohmann::json::array();
    std::size_t pos = 0;
    while (auto engine = next_enabled_search_engine(engines, pos)) {
        std::string name = text_or(*engine, "name", "Search");
        results.push_back({
            {"snippet", "Click to open " + name + " search in your browser"},
            {"title", "Search \"" + query + "\" on " + name},
            {"url", replace_placeholder(text_or(*engine, "url", ""), encoded)},
        });
    }
    return results.empty() ? fallback : results;
}

} // namespace wordlark
