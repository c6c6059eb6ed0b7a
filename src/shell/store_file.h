#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/store_notes.h"

namespace wordlark {

// The file behind a store: read once, written whole, and a file that cannot be read kept aside under
// another name before the first write replaces it. Not safe from two threads at once: the store writes
// one snapshot at a time.
class StoreFile {
  public:
    // Larger files are not read; the settings never come near it.
    static constexpr std::size_t kMaxBytes = 256 * 1024 * 1024;

    StoreFile(std::filesystem::path path, StoreNotes& notes) : m_path(std::move(path)), m_notes(notes) {}

    // The object the file holds; an empty one for a missing file, and for one that cannot be read or holds
    // no JSON object (noted and kept aside).
    nlohmann::json load();
    // Replaces the file with `text`, creating its folder. A file that is a symbolic link stays one: the file
    // it points to is replaced.
    Result<void> write(const std::string& text);

    const std::filesystem::path& path() const { return m_path; }

  private:
    Result<std::filesystem::path> move_aside();

    std::filesystem::path m_path;
    StoreNotes& m_notes;
    bool m_aside_pending = false;
};

} // namespace wordlark
