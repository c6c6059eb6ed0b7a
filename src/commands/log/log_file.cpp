#include "commands/log/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commands/log/debug_log.h"
#include "shell/clock.h"
#include "shell/files.h"
#include "shell/paths.h"

namespace wordlark {

namespace {

// The length of the valid UTF-8 sequence at `pos`, or 0 and in `bad` how many bytes form the invalid
// piece to replace (the longest start of a valid sequence, at least one byte).
std::size_t valid_sequence(std::string_view text, std::size_t pos, std::size_t& bad) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    bad = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size())
            return 0;
        unsigned char c = byte(pos + i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
        bad = i + 1;
    }
    return length;
}

} // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t bad = 0;
        std::size_t length = valid_sequence(bytes, pos, bad);
        if (length) {
            text.append(bytes, pos, length);
            pos += length;
        } else {
            text += "\xEF\xBF\xBD";
            pos += bad;
        }
    }
    return text;
}

std::string log_header(std::string_view version, std::uint64_t seconds) {
    std::string header = "Wordlark Debug Log\n==================\nVersion: ";
    header += version;
    header +=
        "\nTimestamp: " + std::to_string(seconds) +
        "\n\nThis file is created on first open.\nDetailed logs will be appended here as you use the app.\n";
    return header;
}

std::string log_file_path(const AppHandle& app) {
    auto dir = app_log_dir(app.context().identifier);
    if (!dir)
        return "";
    return utf8_lossy((*dir / log_file_name).native());
}

nlohmann::json get_log_file_path(const AppHandle& app) { return log_file_path(app); }

nlohmann::json open_log_file(const AppHandle& app) {
    std::string path = log_file_path(app);
    if (path.empty())
        return "";
    // a folder that cannot be made shows as a failed open below
    (void)create_private_dirs(std::filesystem::path(path).parent_path());
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        // O_EXCL: a file that another task or a log line created meanwhile is left as it is.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)write_whole(fd, log_header(app.context().package.version_text, unix_time_now_secs()));
            ::close(fd);
        }
    }
    (void)app.opener().open_path_external(path); // dropped: the path is the reply either way
    return path;
}

} // namespace wordlark
