#include <gtest/gtest.h>

#include "configuration/context.h"
#include "support/file_text.h"

using namespace wordlark;
using wordlark::testing::read_file_text;

TEST(Context, EveryServedFileEqualsThePageBuild) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok()) << context.error().message;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WORDLARK_DIST_DIR)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        auto key = "/" + std::filesystem::relative(entry.path(), WORDLARK_DIST_DIR).generic_string();
        SCOPED_TRACE(key);
        const auto* asset = find_asset(*context->assets, key);
        ASSERT_NE(asset, nullptr);
        auto served = decompress_asset(*asset);
        ASSERT_TRUE(served.ok());
        EXPECT_EQ(*served, read_file_text(entry.path()));
    }
    EXPECT_EQ(files, 3u) << "the page build writes index.html, one script and one style sheet";
    EXPECT_EQ(context->assets->assets.size(), files);
}

TEST(Context, LookupByKey) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    ASSERT_NE(find_asset(*context->assets, "/index.html"), nullptr);
    EXPECT_EQ(find_asset(*context->assets, "/index.html")->mime_type, "text/html");
    for (const char* missing :
         {"/", "", "/index.htm", "/index.html#floating", "index.html", "/assets/none.js"})
        EXPECT_EQ(find_asset(*context->assets, missing), nullptr) << missing;
}

TEST(Context, IdentityAndPackage) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    EXPECT_EQ(context->product_name, "Wordlark");
    EXPECT_EQ(context->package.name, "Wordlark");
    EXPECT_EQ(context->package.version_text, "1.3.5");
    EXPECT_EQ(context->package.version.major, 1u);
    EXPECT_EQ(context->package.version.minor, 3u);
    EXPECT_EQ(context->package.version.patch, 5u);
    EXPECT_EQ(context->package.description, "AI-powered text enhancement tool for Mac and Windows");
    EXPECT_EQ(context->package.package_name, "wordlark");
    ASSERT_TRUE(context->default_window_icon.has_value());
    EXPECT_EQ(context->default_window_icon->width, 32);
    EXPECT_EQ(context->default_window_icon->pixels.size(), 4096u);
}

TEST(Context, ScriptDigestIsAHashSource) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    auto digest = std::string(context->assets->script_hash_source);
    ASSERT_EQ(digest.size(), 2u + 7u + 44u);
    EXPECT_EQ(digest.substr(0, 8), "'sha256-");
    EXPECT_EQ(digest.back(), '\'');
}

// Every page file is served under this policy (the scheme handler sends it); the page runs under the same
// one in the real-browser tests.
TEST(Context, PagesMayUseTheirOwnOriginAndTheirScriptOnly) {
    auto context = build_app_context();
    ASSERT_TRUE(context.ok());
    std::string policy(context->assets->content_security_policy);
    std::string digest(context->assets->script_hash_source);
    for (const std::string& directive : std::vector<std::string>{
             "default-src 'none'", "script-src " + digest, "style-src 'self' 'unsafe-inline'",
             "img-src 'self'", "connect-src 'self'", "media-src 'self'", "frame-src 'none'",
             "object-src 'none'", "form-action 'none'", "frame-ancestors 'none'", "base-uri 'none'"}) {
        bool whole = policy.starts_with(directive + "; ") || policy.ends_with("; " + directive) ||
                     policy.find("; " + directive + "; ") != std::string::npos;
        EXPECT_TRUE(whole) << directive << " in " << policy;
    }
    for (const char* loophole : {"*", "http:", "https:", "ws:", "data:", "blob:", "unsafe-eval", "\n"})
        EXPECT_EQ(policy.find(loophole), std::string::npos) << loophole << " in " << policy;
    // Browsers admit a script by its digest only when its element carries the same one.
    auto document = decompress_asset(*find_asset(*context->assets, "/index.html"));
    ASSERT_TRUE(document.ok());
    EXPECT_NE(document->find("integrity=\"" + digest.substr(1, digest.size() - 2) + "\""), std::string::npos);
}

TEST(Context, SemanticVersions) {
    EXPECT_TRUE(parse_semantic_version("1.3.5").has_value());
    for (const char* bad : {"", "1.3", "1.3.5.1", "01.3.5", "1.3.x", "v1.3.5", "1.3.5-"})
        EXPECT_FALSE(parse_semantic_version(bad).has_value()) << bad;
}
