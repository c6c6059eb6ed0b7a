#pragma once

#include <cstdint>
#include <string>

namespace wordlark {

// Milliseconds since 1970; negative before it.
std::int64_t unix_time_now_ms();
// Whole seconds since 1970; 0 when the clock is before it.
std::uint64_t unix_time_now_secs();
// A random version-4 UUID as 32 lower-case hexadecimal digits without hyphens.
std::string new_uuid_v4_simple();

} // namespace wordlark
