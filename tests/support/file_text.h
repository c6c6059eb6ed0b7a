#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wordlark::testing {

// The whole content of a file; empty when it cannot be read.
std::string read_file_text(const std::filesystem::path& path);
// Writes a file, creating its folder first.
void write_file_text(const std::filesystem::path& path, const std::string& text);
// The names of the entries of a folder, sorted.
std::vector<std::string> folder_entries(const std::filesystem::path& dir);

} // namespace wordlark::testing
