#include "shell/http.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>

#include <curl/curl.h>

#include "shell/byte_size_text.h"

namespace wordlark {

namespace {

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlList {
    curl_slist* list = nullptr;
    ~CurlList() { curl_slist_free_all(list); }
    void append(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// "scheme://host:port" of a URL: the key of the idle connections. Empty when curl cannot read the URL.
std::string origin_of(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = std::string(scheme) + "://" + host + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// What one exchange collects from curl's callbacks.
struct Exchange {
    bool follows_redirects = false;
    HttpResponse response;
    long block_status = 0;
    bool has_location = false;
    // True once the header block of the final response has ended: from then on a failure is one of
    // reading the body, not of getting a response.
    bool response_arrived = false;

    std::size_t max_body = 0;
    bool too_long = false;

    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Exchange*>(user);
        if (self.response.body.size() + size * count > self.max_body) {
            self.too_long = true;
            return 0; // curl ends the transfer
        }
        self.response.body.append(data, size * count);
        return size * count;
    }

    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Exchange*>(user);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new header block: an interim response, or the next hop of a redirect.
            self.response.headers.clear();
            self.has_location = false;
            self.block_status = 0;
            if (auto blank = line.find(' '); blank != std::string_view::npos)
                self.block_status = std::strtol(std::string(line.substr(blank + 1, 3)).c_str(), nullptr, 10);
        } else if (trim_blanks(line).empty()) {
            bool interim = self.block_status >= 100 && self.block_status < 200;
            bool hop = self.follows_redirects && is_redirect(self.block_status) && self.has_location;
            if (!interim && !hop)
                self.response_arrived = true;
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(trim_blanks(line.substr(0, colon)));
            if (strcasecmp(name.c_str(), "location") == 0)
                self.has_location = true;
            self.response.headers.emplace_back(std::move(name),
                                               std::string(trim_blanks(line.substr(colon + 1))));
        }
        return size * count;
    }
};

} // namespace

struct HttpClient::Impl {
    explicit Impl(HttpClientOptions opts) : options(std::move(opts)) {
        init_curl_once();
        share = curl_share_init();
        if (!share)
            return;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Impl::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    ~Impl() {
        for (auto& [origin, handles] : idle)
            for (CURL* handle : handles)
                curl_easy_cleanup(handle);
        if (share)
            curl_share_cleanup(share);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->locks.at(std::size_t(data)).lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Impl*>(user)->locks.at(data).unlock();
    }

    // An easy handle that may hold an idle connection to `origin`, or a new one.
    CURL* take(const std::string& origin) {
        {
            std::lock_guard lock(pool_mutex);
            auto it = idle.find(origin);
            if (it != idle.end() && !it->second.empty()) {
                CURL* handle = it->second.back();
                it->second.pop_back();
                return handle;
            }
        }
        return curl_easy_init();
    }

    // Keeps the handle, and with it its connection, unless the origin has enough idle ones already.
    void give_back(const std::string& origin, CURL* handle) {
        if (!origin.empty()) {
            std::lock_guard lock(pool_mutex);
            auto& handles = idle[origin];
            if (!options.max_idle_per_host || long(handles.size()) < *options.max_idle_per_host) {
                handles.push_back(handle);
                return;
            }
        }
        curl_easy_cleanup(handle);
    }

    HttpClientOptions options;
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    std::mutex pool_mutex;
    std::map<std::string, std::vector<CURL*>> idle;
};

HttpClient::HttpClient(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HttpClient::~HttpClient() = default;

Result<std::shared_ptr<HttpClient>> HttpClient::build(const HttpClientOptions& options) {
    if (options.max_idle_per_host && *options.max_idle_per_host < 0)
        return make_error("the number of idle connections per host cannot be negative");
    if (options.timeout && options.timeout->count() <= 0)
        return make_error("the time-out must be longer than zero");
    auto impl = std::make_unique<Impl>(options);
    if (!impl->share)
        return make_error("could not set up the shared connection data");
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(impl)));
}

std::shared_ptr<HttpClient> HttpClient::build_default() {
    return std::shared_ptr<HttpClient>(new HttpClient(std::make_unique<Impl>(HttpClientOptions{})));
}

Result<HttpResponse> HttpClient::http_request(const HttpRequest& request) {
    // curl sends header lines as given: a line break in a value would start a header of its own.
    // The value itself may be a secret, so the error names only the header.
    for (const auto& [name, value] : request.headers) {
        auto breaks = [](const std::string& text) {
            return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
        };
        if (name.empty() || breaks(name) || name.find(':') != std::string::npos)
            return make_error("invalid header name");
        if (breaks(value))
            return make_error("invalid value for the header " + name);
    }
    std::string origin = origin_of(request.url);
    CURL* curl = m_impl->take(origin);
    if (!curl)
        return make_error("could not start a request");
    curl_easy_reset(curl); // keeps the handle's connection, forgets the last request's settings

    Exchange exchange;
    exchange.max_body = request.max_body_bytes;
    // Only GET follows redirects: a request with a body carries a key in its headers, which must not
    // travel to wherever a redirect points.
    exchange.follows_redirects = request.method == "GET";
    std::array<char, CURL_ERROR_SIZE> error_text{};
    CurlList headers;
    for (const auto& [name, value] : request.headers)
        headers.append(value.empty() ? name + ";" : name + ": " + value);
    headers.append("Expect:"); // no 100-continue round trip before large bodies

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (m_impl->share)
        curl_easy_setopt(curl, CURLOPT_SHARE, m_impl->share);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text.data());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    if (exchange.follows_redirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    if (request.method == "GET" && !request.body) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method == "POST")
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        static const std::string no_body;
        const std::string& body = request.body ? *request.body : no_body;
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    }
    auto timeout = request.timeout ? request.timeout : m_impl->options.timeout;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout ? long(timeout->count()) : 0L);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    std::string message = error_text[0] ? std::string(error_text.data()) : curl_easy_strerror(code);
    if (exchange.too_long)
        message = "the body is longer than " + byte_size_text(request.max_body_bytes);
    m_impl->give_back(origin, curl);

    if (code != CURLE_OK && !exchange.response_arrived)
        return make_error(message);
    exchange.response.status = status;
    if (code != CURLE_OK)
        exchange.response.body_error = make_error("error reading the response body: " + message);
    return std::move(exchange.response);
}

namespace {

// nlohmann's message "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error
// while parsing value - invalid literal; last read: '<'" as "syntax error while parsing value - invalid
// literal at line 1 column 1". What was last read is left out: it is the server's text, maybe not UTF-8.
std::string describe_parse_error(const std::string& what) {
    static constexpr std::string_view at = "parse error at ";
    std::string where, detail = what;
    if (auto pos = what.find(at); pos != std::string::npos) {
        if (auto colon = what.find(": ", pos); colon != std::string::npos) {
            where = what.substr(pos + at.size(), colon - pos - at.size()); // "line 1, column 1"
            if (auto comma = where.find(", "); comma != std::string::npos)
                where.erase(comma, 1);
            detail = what.substr(colon + 2);
        }
    }
    if (auto last = detail.find("; last read:"); last != std::string::npos)
        detail.erase(last);
    return where.empty() ? detail : detail + " at " + where;
}

} // namespace

Result<nlohmann::json> http_read_json(const HttpResponse& response) {
    if (response.body_error)
        return *response.body_error;
    try {
        return nlohmann::json::parse(response.body);
    } catch (const nlohmann::json::exception& e) {
        return make_error("error decoding response body: " + describe_parse_error(e.what()));
    }
}

std::optional<std::string_view> http_reason_phrase(long status) {
    static const std::map<long, std::string_view> phrases = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Payload Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {418, "I'm a teapot"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    auto it = phrases.find(status);
    if (it == phrases.end())
        return std::nullopt;
    return it->second;
}

std::string http_status_text(long status) {
    return std::to_string(status) + " " +
           std::string(http_reason_phrase(status).value_or("<unknown status code>"));
}

} // namespace wordlark
