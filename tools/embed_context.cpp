// Build-time program: turns config/ and the page build into generated C++ (embedded_context.cpp), so
// that start-up reads, decompresses and decodes nothing but the page files it serves.
//
// usage: embed_context CONFIG_DIR DIST_DIR OUTPUT_CPP
#include <brotli/encode.h>
#include <glib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../src/base/perfect_hash.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "embed_context: " << message << "\n";
    std::exit(1);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string brotli(const std::string& data) {
    std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()));
    size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const uint8_t*>(data.data()), &size, out.data()))
        fail("brotli compression failed");
    return std::string(reinterpret_cast<char*>(out.data()), size);
}

std::string sha256_hash_source(const std::string& data) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(data.data()), data.size());
    guint8 digest[32];
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* base64 = g_base64_encode(digest, length);
    std::string out = "'sha256-" + std::string(base64) + "'";
    g_free(base64);
    return out;
}

std::vector<uint8_t> decode_png_rgba(const fs::path& path, unsigned expected_size) {
    std::string data = read_file(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        fail(path.string() + " is not a PNG file");
    if (image.width != expected_size || image.height != expected_size)
        fail(path.string() + " must be " + std::to_string(expected_size) + " pixels square");
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        fail(path.string() + " cannot be decoded");
    return pixels;
}

std::string mime_type(const fs::path& path) {
    auto ext = path.extension().string();
    if (ext == ".html")
        return "text/html";
    if (ext == ".js")
        return "text/javascript";
    if (ext == ".css")
        return "text/css";
    if (ext == ".svg")
        return "image/svg+xml";
    if (ext == ".png")
        return "image/png";
    return "application/octet-stream";
}

std::string cpp_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7f)
            out += static_cast<char>(c);
        else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        }
    }
    return out + "\"";
}

std::string byte_array(const std::string& name, const std::string& bytes) {
    std::string out = "alignas(8) const unsigned char " + name + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0)
            out += "\n    ";
        out += std::to_string(static_cast<unsigned char>(bytes[i])) + ",";
    }
    return out + "\n    0};\n";
}

std::string text_of(const json& config, const json::json_pointer& pointer) {
    if (!config.contains(pointer) || !config[pointer].is_string())
        fail("config/app.json: " + pointer.to_string() + " must be a text");
    return config[pointer].get<std::string>();
}

// The policy file's directives joined into one header value, the script's digest filled in.
std::string content_security_policy(const std::string& file, const std::string& script_hash) {
    std::string policy;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (auto at = line.find("{script-hash}"); at != std::string::npos)
            line.replace(at, std::string("{script-hash}").size(), script_hash);
        policy += (policy.empty() ? "" : "; ") + line;
    }
    if (policy.find(script_hash) == std::string::npos)
        fail("config/content-security-policy.txt must name the script as {script-hash}");
    return policy;
}

struct Asset {
    std::string key;
    std::string compressed;
    size_t size;
    std::string mime;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        fail("usage: embed_context CONFIG_DIR DIST_DIR OUTPUT_CPP");
    fs::path config_dir = argv[1], dist_dir = argv[2], output = argv[3];

    json config = json::parse(read_file(config_dir / "app.json"), nullptr, false);
    if (!config.is_object())
        fail("config/app.json is not a JSON object");
    std::string capability = read_file(config_dir / "capabilities" / "default.json");
    if (json::parse(capability, nullptr, false).is_discarded())
        fail("config/capabilities/default.json is not JSON");

    std::vector<Asset> assets;
    std::string script_hash;
    if (!fs::is_directory(dist_dir))
        fail(dist_dir.string() + " does not exist: build the page first");
    for (const auto& entry : fs::recursive_directory_iterator(dist_dir)) {
        if (!entry.is_regular_file())
            continue;
        std::string data = read_file(entry.path());
        std::string key = "/" + fs::relative(entry.path(), dist_dir).generic_string();
        if (entry.path().extension() == ".js") {
            if (!script_hash.empty())
                fail("the page build holds more than one script");
            script_hash = sha256_hash_source(data);
        }
        assets.push_back({key, brotli(data), data.size(), mime_type(entry.path())});
    }
    std::sort(assets.begin(), assets.end(), [](auto& a, auto& b) { return a.key < b.key; });
    if (script_hash.empty())
        fail("the page build has no script");
    std::string policy =
        content_security_policy(read_file(config_dir / "content-security-policy.txt"), script_hash);
    if (std::none_of(assets.begin(), assets.end(), [](auto& a) { return a.key == "/index.html"; }))
        fail("the page build has no index.html");

    size_t slot_count = 1;
    while (slot_count < assets.size() * 2)
        slot_count *= 2;
    std::uint64_t seed = 0;
    std::vector<int> slots;
    for (;; ++seed) {
        slots.assign(slot_count, -1);
        bool collided = false;
        for (size_t i = 0; i < assets.size() && !collided; ++i) {
            auto slot = wordlark::asset_key_hash(assets[i].key, seed) % slot_count;
            collided = slots[slot] != -1;
            slots[slot] = static_cast<int>(i);
        }
        if (!collided)
            break;
    }

    auto icons = config["/bundle/icon"_json_pointer];
    if (!icons.is_array() || icons.empty() || !icons[0].is_string())
        fail("config/app.json: bundle.icon must list the icon files");
    auto icon = decode_png_rgba(config_dir / icons[0].get<std::string>(), 32);
    std::string icon_bytes(icon.begin(), icon.end());

    std::string authors;
    for (const auto& author : config["/package/authors"_json_pointer])
        authors += (authors.empty() ? "" : ", ") + author.get<std::string>();

    std::ostringstream out;
    out << "// Generated by tools/embed_context.cpp. Do not edit.\n#include \"configuration/embedded.h\"\n\n"
        << "namespace wordlark {\nnamespace {\n\n";
    for (size_t i = 0; i < assets.size(); ++i)
        out << byte_array("asset_" + std::to_string(i), assets[i].compressed);
    out << byte_array("window_icon", icon_bytes);
    out << "\nconst EmbeddedAsset assets[] = {\n";
    for (size_t i = 0; i < assets.size(); ++i)
        out << "    {" << cpp_string(assets[i].key) << ", {reinterpret_cast<const char*>(asset_" << i << "), "
            << assets[i].compressed.size() << "}, " << assets[i].size << ", " << cpp_string(assets[i].mime)
            << "},\n";
    out << "};\n\nconst EmbeddedAsset* const slots[] = {\n";
    for (int slot : slots)
        out << "    " << (slot < 0 ? "nullptr" : "&assets[" + std::to_string(slot) + "]") << ",\n";
    out << "};\n\n} // namespace\n\n";

    auto text = [&](const char* pointer) { return cpp_string(text_of(config, json::json_pointer(pointer))); };
    out << "const EmbeddedConfig& embedded_config() {\n    static const EmbeddedConfig config{\n"
        << "        " << text("/identity/productName") << ",\n"
        << "        " << text("/identity/version") << ",\n"
        << "        " << text("/identity/identifier") << ",\n"
        << "        " << text("/package/packageName") << ",\n"
        << "        " << text("/package/description") << ",\n"
        << "        " << cpp_string(authors) << ",\n"
        << "        " << text("/build/devUrl") << ",\n"
        << "        " << text("/build/frontendDist") << ",\n"
        << "        " << text("/bundle/macOS/minimumSystemVersion") << ",\n"
        << "        " << text("/deployment/openaiApiBase") << ",\n"
        << "        " << text("/deployment/anthropicApiBase") << ",\n"
        << "        " << text("/deployment/searchBase") << ",\n"
        << "        " << text("/deployment/updateApiBase") << ",\n"
        << "        " << text("/deployment/supportUrl") << ",\n"
        << "        " << text("/deployment/defaultOpenaiKey") << ",\n"
        << "        " << cpp_string(capability) << ",\n    };\n    return config;\n}\n\n";
    out << "const EmbeddedAssetTable& embedded_assets() {\n    static const EmbeddedAssetTable table{" << seed
        << "ull, slots, assets, " << cpp_string(script_hash) << ", " << cpp_string(policy)
        << "};\n    return table;\n}\n\n";
    out << "std::span<const std::uint8_t> embedded_window_icon_rgba() {\n"
        << "    return {window_icon, " << icon_bytes.size() << "};\n}\n\n} // namespace wordlark\n";

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file)
        fail("cannot write " + output.string());
    return 0;
}
