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
        return nullptr;
    }
    (void)app.opener().open_url_external(url); // dropped: the page has nothing to show for it
    return nullptr;
}

} // namespace wordlark
