#include "shell/clock.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <random>

namespace wordlark {

std::int64_t unix_time_now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t unix_time_now_secs() {
    using namespace std::chrono;
    auto secs = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

std::string new_uuid_v4_simple() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::array<unsigned char, 16> bytes;
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(engine() & 0xff);
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    std::string out(32, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::snprintf(&out[i * 2], 3, "%02x", bytes[i]);
    return out;
}

} // namespace wordlark
