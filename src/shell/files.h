#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace wordlark {

// Creates a folder and every missing parent, each readable by its owner only. The folder itself, when it
// exists already and is ours, is made the owner's only if its group or others may write into it.
Result<void> create_private_dirs(const std::filesystem::path& dir);

// Opens a file for appending, creating it readable by its owner only; an existing file of ours that
// others may read or write is made the owner's only. -1 with errno on failure.
int open_private_for_append(const std::filesystem::path& path);

// Replaces `path` with `text` so that a crash leaves either the old content or the new, never a part:
// a temporary file beside it is written, flushed to the disk and renamed over it. `mode` is that of the
// new file (the process umask applies).
Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view text, mode_t mode);

// The file that `path` names: the path itself, or for a symbolic link the file at the end of its chain of
// links. A link that leads to nothing is an error.
Result<std::filesystem::path> link_target(const std::filesystem::path& path);

// The whole content of a regular file of at most `max_bytes`; none when it does not exist. Anything else (a
// FIFO, a device, a folder, a larger file) is an error at once: the file is opened without waiting for a
// writer and only read once it is known to be a regular file.
Result<std::optional<std::string>> read_file_if_exists(const std::filesystem::path& path,
                                                       std::size_t max_bytes);

// The same for a file that must exist and hold UTF-8 text.
Result<std::string> read_utf8_file(const std::filesystem::path& path, std::size_t max_bytes);

bool is_valid_utf8(std::string_view text);

} // namespace wordlark
