#pragma once

#include <cstddef>
#include <string>

namespace wordlark {

// A size limit as a reader would say it: "4 MiB", "256 KiB", "1000 bytes".
std::string byte_size_text(std::size_t bytes);

} // namespace wordlark
