#include "commands/log/debug_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "commands/log/log_file.h"
#include "shell/clock.h"
#include "shell/files.h"
#include "shell/paths.h"

namespace wordlark {

std::string format_log_line(std::uint64_t seconds, std::string_view message) {
    std::string line = "[" + std::to_string(seconds) + "] ";
    line += message;
    line += '\n';
    return line;
}

bool write_whole(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

// Each line goes out through its own open in append mode, so lines of tasks that log at the same moment
// land one after the other at the end of the file, and nothing is held between calls.
void write_debug_log(const AppHandle& app, const std::string& message) {
    write_debug_log(app.context().identifier, message);
}

void write_debug_log(const std::string& identifier, const std::string& message) {
    auto dir = app_log_dir(identifier);
    if (!dir)
        return;
    // The log names files and steps of the user's work: it is kept private like the settings.
    (void)create_private_dirs(*dir); // a folder that cannot be made shows as a failed open below
    std::string line = format_log_line(unix_time_now_secs(), message);
    int fd = open_private_for_append(*dir / log_file_name);
    if (fd < 0)
        return;
    (void)write_whole(fd, line); // a failed write is dropped: logging never fails its caller
    ::close(fd);
}

} // namespace wordlark
