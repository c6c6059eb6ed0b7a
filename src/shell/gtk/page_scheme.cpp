#include "shell/gtk/page_scheme.h"

#include <libsoup/soup.h>

#include "configuration/context.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark::gtk {

Result<PageFile> load_page_file(const EmbeddedAssetTable& assets, std::string_view path) {
    const auto* asset = find_asset(assets, path);
    if (!asset)
        return make_error("404 Not Found: " + std::string(path));
    auto bytes = decompress_asset(*asset);
    if (!bytes)
        return bytes.error();
    return PageFile{std::move(*bytes), std::string(asset->mime_type)};
}

const std::string& page_origin() {
    static const std::string origin = [] {
        if (!WORDLARK_LOAD_DEV_SERVER)
            return std::string(kPageOrigin);
        std::string dev_url(embedded_config().dev_url);
        while (dev_url.ends_with("/"))
            dev_url.pop_back();
        return dev_url;
    }();
    return origin;
}

Result<std::string> page_address(const std::string& page) {
    if (page.find("://") != std::string::npos || page.starts_with("//"))
        return make_error("the page " + page + " is not one of the application's own");
    return page_origin() + (page.starts_with("/") ? "" : "/") + page;
}

bool is_own_page_address(std::string_view uri) { return uri.starts_with(page_origin() + "/"); }

namespace {

bool is_scheme_address(std::string_view uri) { return uri.starts_with(std::string(kPageOrigin) + "/"); }

void finish_not_found(WebKitURISchemeRequest* request, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const EmbeddedAssetTable*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    // The fragment never reaches the request, and only the one host exists.
    if (!uri || !is_scheme_address(uri) || !path) {
        finish_not_found(request, std::string("404 Not Found: ") + (uri ? uri : ""));
        return;
    }
    auto file = load_page_file(*assets, path);
    if (!file) {
        finish_not_found(request, file.error().message);
        return;
    }
    auto size = static_cast<gint64>(file->bytes.size());
    auto* copy = new std::string(std::move(file->bytes));
    GBytes* bytes = g_bytes_new_with_free_func(
        copy->data(), copy->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, copy);
    auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    auto response =
        GObjectRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), file->mime_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Module scripts and style sheets are fetched in CORS mode even from their own origin.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", kPageOrigin);
    soup_message_headers_append(headers, "Content-Type", file->mime_type.c_str());
    // The pages reach their own origin only; nothing they run can send data elsewhere.
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(assets->content_security_policy).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace

void register_page_scheme(WebKitWebContext* context, const EmbeddedAssetTable* assets) {
    webkit_web_context_register_uri_scheme(context, kPageScheme, serve,
                                           const_cast<EmbeddedAssetTable*>(assets), nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
    webkit_security_manager_register_uri_scheme_as_local(security, kPageScheme);
}

} // namespace wordlark::gtk
