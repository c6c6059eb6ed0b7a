#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "base/rgba_image.h"
#include "configuration/embedded.h"

namespace wordlark {

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string version_text;
    std::string authors;
    std::string description;
    std::string package_name;
};

// The fixed data the shell starts with; built once before the event loop and only read afterwards.
struct AppContext {
    std::string product_name;
    std::string identifier;
    PackageInfo package;
    std::string dev_url;
    const EmbeddedAssetTable* assets = nullptr; // the page files, their script digest and their policy
    std::optional<RgbaImage> default_window_icon;
    nlohmann::json capability; // the access grant of the two windows
};

Result<AppContext> build_app_context();

// The asset stored under `key`, or null.
const EmbeddedAsset* find_asset(const EmbeddedAssetTable& table, std::string_view key);
// The asset's bytes as the page build wrote them.
Result<std::string> decompress_asset(const EmbeddedAsset& asset);

std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

} // namespace wordlark
