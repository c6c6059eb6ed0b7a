#include "shell/store_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "shell/clock.h"
#include "shell/files.h"
#include "shell/json_text.h"

namespace wordlark {

namespace {

// Renames without replacing an existing file.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    std::error_code ec;
    if (std::filesystem::exists(to, ec))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

nlohmann::json StoreFile::load() {
    auto text = read_file_if_exists(m_path, kMaxBytes);
    if (text && !*text)
        return nlohmann::json::object(); // a fresh installation
    std::string reason;
    if (!text) {
        reason = text.error().message;
    } else if (json_nested_deeper_than(**text, kMaxJsonNesting)) {
        reason = m_path.string() + " is nested too deeply";
    } else {
        auto parsed = nlohmann::json::parse(**text, nullptr, false);
        if (parsed.is_object())
            return parsed;
        // The reader's own message quotes the text it stopped at, which may be a secret.
        reason = m_path.string() + (parsed.is_discarded() ? " is not JSON" : " does not hold a JSON object");
    }
    m_aside_pending = true;
    auto aside = move_aside();
    if (aside && aside->empty())
        m_notes.add("store: " + reason + "; the settings start empty");
    else if (aside)
        m_notes.add("store: " + reason + "; kept aside as " + aside->string() + ", the settings start empty");
    else
        m_notes.add("store: " + reason +
                    "; the settings start empty, and the file stays until it can be kept aside (" +
                    aside.error().message + ")");
    return nlohmann::json::object();
}

Result<std::filesystem::path> StoreFile::move_aside() {
    auto base = m_path.string() + ".unreadable-" + std::to_string(unix_time_now_ms());
    int error_number = EEXIST;
    for (int attempt = 0; attempt < 100 && error_number == EEXIST; ++attempt) {
        std::filesystem::path aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        error_number = rename_no_replace(m_path, aside);
        if (error_number == 0 || error_number == ENOENT) {
            m_aside_pending = false;
            return error_number == 0 ? aside : std::filesystem::path(); // gone meanwhile: nothing to keep
        }
    }
    return make_error("cannot rename " + m_path.string() + ": " + std::strerror(error_number));
}

Result<void> StoreFile::write(const std::string& text) {
    if (m_aside_pending) {
        auto aside = move_aside();
        if (!aside)
            return aside.error();
        if (!aside->empty())
            m_notes.add("store: the unreadable " + m_path.string() + " is kept aside as " + aside->string());
    }
    if (auto made = create_private_dirs(m_path.parent_path()); !made)
        return made.error();
    auto target = link_target(m_path);
    if (!target)
        return target.error();
    return write_file_atomically(*target, text, 0600);
}

} // namespace wordlark
