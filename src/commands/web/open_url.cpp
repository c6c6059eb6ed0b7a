#include "commands/web/open_url.h"

#include "commands/log/debug_log.h"

namespace wordlark {

nlohmann::json open_url(const AppHandle& app, std::string url) {
    // The addresses come from search-engine templates and the update server: a file: or javascript:
    // address would have the system opener open local files or programs.
    if (!is_external_link(url)) {
        std::string scheme = address_scheme(url);
        write_debug_log(app, "open_url: DROPPED an address that is not a web, mail or telephone address (" +
                                 (scheme.empty() ? std::string("no scheme") : "scheme " + scheme) + ")");
        return {{"error", "only web, mail and telephone addresses are opened"}, {"success", false}};
    }
    auto opened = app.opener().open_url_external(url);
    if (!opened)
        return {{"error", opened.error().message}, {"success", false}};
    return {{"success", true}};
}

} // namespace wordlark
