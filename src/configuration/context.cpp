#include "configuration/context.h"

#include <brotli/decode.h>
#include <charconv>

#include "base/perfect_hash.h"

namespace wordlark {

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    unsigned* parts[] = {&version.major, &version.minor, &version.patch};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        if (p == end || (*p == '0' && p + 1 != end && p[1] != '.'))
            return std::nullopt;
        auto [next, ec] = std::from_chars(p, end, *parts[i]);
        if (ec != std::errc() || next == p)
            return std::nullopt;
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return version;
}

Result<AppContext> build_app_context() {
    const auto& config = embedded_config();
    auto version = parse_semantic_version(config.version);
    if (!version)
        return make_error("the configured version is not a semantic version: " + std::string(config.version));
    if (config.dev_url.rfind("http://", 0) != 0)
        return make_error("the development address is not an http URL: " + std::string(config.dev_url));
    auto capability = nlohmann::json::parse(config.capability_json, nullptr, false);
    if (capability.is_discarded())
        return make_error("the capability file is not JSON");

    AppContext context;
    context.product_name = config.product_name;
    context.identifier = config.identifier;
    context.package = {
        .name = std::string(config.product_name),
        .version = *version,
        .version_text = std::string(config.version),
        .authors = std::string(config.package_authors),
        .description = std::string(config.package_description),
        .package_name = std::string(config.package_name),
    };
    context.dev_url = config.dev_url;
    context.assets = &embedded_assets();
    auto pixels = embedded_window_icon_rgba();
    context.default_window_icon =
        RgbaImage{kWindowIconSize, kWindowIconSize, std::vector<std::uint8_t>(pixels.begin(), pixels.end())};
    context.capability = std::move(capability);
    return context;
}

const EmbeddedAsset* find_asset(const EmbeddedAssetTable& table, std::string_view key) {
    if (table.slots.empty())
        return nullptr;
    const auto* asset = table.slots[asset_key_hash(key, table.seed) % table.slots.size()];
    return asset && asset->key == key ? asset : nullptr;
}

Result<std::string> decompress_asset(const EmbeddedAsset& asset) {
    std::string out(asset.size, '\0');
    std::size_t decoded = out.size();
    auto status =
        BrotliDecoderDecompress(asset.brotli.size(), reinterpret_cast<const uint8_t*>(asset.brotli.data()),
                                &decoded, reinterpret_cast<uint8_t*>(out.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size)
        return make_error("the embedded file " + std::string(asset.key) + " is damaged");
    return out;
}

} // namespace wordlark
