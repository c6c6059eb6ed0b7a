#pragma once

#include <cstdint>
#include <string_view>

namespace wordlark {

// The hash of the embedded asset table; the build tool picks a seed under which no two keys collide.
constexpr std::uint64_t asset_key_hash(std::string_view key, std::uint64_t seed) {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ seed;
    for (char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    hash ^= hash >> 29;
    return hash;
}

} // namespace wordlark
