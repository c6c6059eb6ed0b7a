#include "commands/settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shell/files.h"

namespace wordlark {

FileFilter json_file_filter() { return {"JSON Files", {"*.json"}}; }

nlohmann::json settings_file_done(const std::string& path) { return {{"path", path}, {"success", true}}; }

nlohmann::json settings_file_canceled() { return {{"canceled", true}, {"success", false}}; }

nlohmann::json settings_file_failed(const std::string& error) {
    return {{"error", error}, {"success", false}};
}

Result<void> write_settings_file(const std::string& path_text, const std::string& text) {
    std::filesystem::path path(path_text);
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        if (auto target = std::filesystem::weakly_canonical(path, ec); !ec)
            path = target;
    }
    mode_t mode = 0666;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        // Replacing the file must not get round what writing into it would be refused.
        if (::access(path.c_str(), W_OK) != 0)
            return make_error("cannot write " + path.string() + ": " + std::strerror(errno));
        mode = info.st_mode & 07777;
    }
    return write_file_atomically(path, text, mode);
}

} // namespace wordlark
