#include "commands/utils/open_url.h"

namespace wordlark {

nlohmann::json open_url(const AppHandle& app, std::string url) {
    (void)app.opener().open_url_external(url); // dropped: the page has nothing to show for it
    return nullptr;
}

} // namespace wordlark
