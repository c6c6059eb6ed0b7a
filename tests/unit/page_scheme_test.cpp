#include <gtest/gtest.h>

#include "configuration/context.h"
#include "shell/gtk/page_scheme.h"
#include "shell/opener.h"

using namespace wordlark;
using namespace wordlark::gtk;

TEST(PageScheme, WindowPagesAreServedFromTheDocumentKey) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    for (const char* page : {"index.html#floating", "index.html#settings"}) {
        auto address = page_address(page);
        ASSERT_TRUE(address.ok());
        EXPECT_EQ(*address, page_origin() + "/" + page);
        EXPECT_TRUE(is_own_page_address(*address));
    }
    // WebKit hands the scheme handler the path without the fragment.
    auto document = load_page_file(*context->assets, "/index.html");
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(document->mime_type, "text/html");
    EXPECT_NE(document->bytes.find("<div id=\"root\"></div>"), std::string::npos);
}

TEST(PageScheme, UnknownPathsAreNotFound) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    for (const char* path : {"/", "/index.html#floating", "/missing.js", "index.html", "/../index.html"}) {
        auto file = load_page_file(*context->assets, path);
        ASSERT_FALSE(file.ok()) << path;
        EXPECT_EQ(file.error().message, std::string("404 Not Found: ") + path);
    }
}

TEST(PageScheme, OnlyOurOwnAddressesArePages) {
    EXPECT_EQ(page_origin(), WORDLARK_LOAD_DEV_SERVER ? "http://localhost:1420" : "wordlark://localhost");
    for (const char* page : {"https://example.com/", "//example.com/x", "file:///etc/passwd"})
        EXPECT_FALSE(page_address(page).ok()) << page;
    for (const char* uri : {"wordlark://localhost", "wordlark://other/index.html",
                            "https://localhost/index.html", "about:blank", "wordlark:/index.html"})
        EXPECT_FALSE(is_own_page_address(uri)) << uri;
}

TEST(ShellOperations, OnlyWebMailAndTelephoneLinksGoToTheOpener) {
    for (const char* url : {"https://example.com", "http://127.0.0.1:8080/x", "HTTPS://EXAMPLE.COM",
                            "mailto:someone@example.com", "tel:+441234"})
        EXPECT_TRUE(is_external_link(url)) << url;
    for (const char* url : {"file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "https:", "http:/x",
                            "mailto:", "wordlark://localhost/index.html", "smb://host/share", ""})
        EXPECT_FALSE(is_external_link(url)) << url;
}
