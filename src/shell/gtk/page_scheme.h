#pragma once

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "base/result.h"
#include "configuration/embedded.h"

namespace wordlark::gtk {

inline constexpr const char* kPageScheme = "wordlark";
inline constexpr const char* kPageOrigin = "wordlark://localhost";

struct PageFile {
    std::string bytes;
    std::string mime_type;
};

// The embedded file for a request path ("/index.html"); the error names the path that is not ours.
Result<PageFile> load_page_file(const EmbeddedAssetTable& assets, std::string_view path);

// Where the windows' pages come from: kPageOrigin, or in a build made to load the page from the
// development server, that server's origin (config/app.json, build.devUrl).
const std::string& page_origin();

// The address of one of our pages ("index.html#floating" → wordlark://localhost/index.html#floating).
Result<std::string> page_address(const std::string& page);

// True for an address below page_origin().
bool is_own_page_address(std::string_view uri);

// Serves wordlark://localhost/<key> out of the embedded table; registers the scheme as secure,
// CORS-enabled and local. The table must outlive the context.
void register_page_scheme(WebKitWebContext* context, const EmbeddedAssetTable* assets);

} // namespace wordlark::gtk
