#include "shell/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "shell/byte_size_text.h"
#include "shell/clock.h"

namespace wordlark {

namespace {

std::string system_text(int error_number) { return std::strerror(error_number); }

Error file_error(const std::string& what, const std::filesystem::path& path, int error_number) {
    return make_error(what + " " + path.string() + ": " + system_text(error_number));
}

// Closes a descriptor when it goes out of scope, unless it was released.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

  private:
    int m_fd;
};

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Result<void> create_private_dirs(const std::filesystem::path& dir) {
    std::filesystem::path prefix;
    for (const auto& part : dir) {
        prefix /= part;
        if (part == prefix.root_path() || part.empty())
            continue;
        struct stat info;
        if (::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            return file_error("cannot create the folder", prefix, ENOTDIR);
        }
        if (errno != ENOENT)
            return file_error("cannot create the folder", prefix, errno);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return file_error("cannot create the folder", prefix, errno);
    }
    struct stat info;
    if (::stat(dir.c_str(), &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 022))
        (void)::chmod(dir.c_str(), 0700); // a folder we cannot tighten is still usable
    return {};
}

int open_private_for_append(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077))
        (void)::fchmod(fd, info.st_mode & 0700); // a file we cannot tighten is still written
    return fd;
}

Result<std::filesystem::path> link_target(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    auto target = std::filesystem::canonical(path, ec);
    if (ec) {
        std::error_code ignored; // only for the message
        auto link = std::filesystem::read_symlink(path, ignored);
        return make_error(path.string() + " is a symbolic link to " + link.string() +
                          ", which cannot be followed: " + ec.message());
    }
    return target;
}

Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::path temp;
    int fd = -1;
    // A name of our own beside the target: O_EXCL makes sure no other file is ever written through.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir / ("." + path.filename().string() + "." + new_uuid_v4_simple().substr(0, 12) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST)
            return file_error("cannot write", path, errno);
    }
    if (fd < 0)
        return file_error("cannot write", path, EEXIST);

    FileDescriptor file(fd);
    auto fail = [&](int error_number) {
        ::unlink(temp.c_str());
        return file_error("cannot write", path, error_number);
    };
    if (!write_all(file.get(), text) || ::fsync(file.get()) != 0)
        return fail(errno);
    if (::close(file.release()) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);

    // The rename is only durable once the folder itself reaches the disk. The new content is already in
    // place when this fails, so there is nothing left to undo or report.
    FileDescriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
    return {};
}

Result<std::optional<std::string>> read_file_if_exists(const std::filesystem::path& path,
                                                       std::size_t max_bytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return std::optional<std::string>{};
        return file_error("cannot read", path, errno);
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return file_error("cannot read", path, errno);
    if (!S_ISREG(info.st_mode))
        return make_error("cannot read " + path.string() + ": it is not a regular file");
    auto too_large = [&] {
        return make_error("cannot read " + path.string() + ": it is larger than " +
                          byte_size_text(max_bytes));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
        return too_large();
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return file_error("cannot read", path, errno);
        }
        if (count == 0)
            break;
        if (text.size() + static_cast<std::size_t>(count) > max_bytes)
            return too_large(); // it grew while being read
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return std::optional<std::string>(std::move(text));
}

Result<std::string> read_utf8_file(const std::filesystem::path& path, std::size_t max_bytes) {
    auto text = read_file_if_exists(path, max_bytes);
    if (!text)
        return text.error();
    if (!*text)
        return file_error("cannot read", path, ENOENT);
    if (!is_valid_utf8(**text))
        return make_error("cannot read " + path.string() + ": the file is not valid UTF-8 text");
    return std::move(**text);
}

bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xbf; // the allowed range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0; // overlong
            if (lead == 0xed)
                high = 0x9f; // surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90; // overlong
            if (lead == 0xf4)
                high = 0x8f; // beyond U+10FFFF
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
                return false;
        i += length;
    }
    return true;
}

} // namespace wordlark
