#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Data generated at build time from config/ and the page build (tools/embed_context.cpp).
namespace wordlark {

struct EmbeddedConfig {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;
    std::string_view package_name;
    std::string_view package_description;
    std::string_view package_authors;
    std::string_view dev_url;
    std::string_view frontend_dist;
    std::string_view macos_minimum_system_version;
    std::string_view openai_api_base;
    std::string_view anthropic_api_base;
    std::string_view search_base;
    std::string_view update_api_base;
    std::string_view support_url;
    std::string_view default_openai_key;
    std::string_view capability_json; // config/capabilities/default.json
};

struct EmbeddedAsset {
    std::string_view key;    // "/index.html", "/assets/..."
    std::string_view brotli; // the file compressed with Brotli
    std::size_t size;        // its size before compression
    std::string_view mime_type;
};

struct EmbeddedAssetTable {
    std::uint64_t seed;
    std::span<const EmbeddedAsset* const> slots; // perfect-hash slots; empty slots are null
    std::span<const EmbeddedAsset> assets;
    std::string_view script_hash_source;      // 'sha256-<base64>' of the page's script
    std::string_view content_security_policy; // config/content-security-policy.txt, the digest filled in
};

constexpr int kWindowIconSize = 32;

const EmbeddedConfig& embedded_config();
const EmbeddedAssetTable& embedded_assets();
std::span<const std::uint8_t> embedded_window_icon_rgba(); // 32 x 32 RGBA

} // namespace wordlark
