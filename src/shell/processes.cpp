#include "shell/processes.h"

#include <cstdlib>
#include <unistd.h>

namespace wordlark {

Processes::Processes(std::vector<std::filesystem::path> first_dirs) : m_first_dirs(std::move(first_dirs)) {}

std::optional<std::filesystem::path> Processes::find_program(const std::string& name) const {
    if (name.find('/') != std::string::npos)
        return std::filesystem::path(name);
    std::vector<std::filesystem::path> dirs = m_first_dirs;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            auto colon = rest.find(':');
            dirs.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const auto& dir : dirs) {
        auto candidate = dir / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

Result<ProcessOutput> Processes::run_process_output(const std::string&, const std::vector<std::string>&) {
    return make_error("child processes are not built yet");
}

Result<ProcessOutput> Processes::run_process_output_async(const std::string& program,
                                                          const std::vector<std::string>& args) {
    return run_process_output(program, args);
}

Result<void> Processes::spawn_process(const std::string&, const std::vector<std::string>&) {
    return make_error("child processes are not built yet");
}

std::vector<std::filesystem::path> standin_dirs() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    auto dir = exe.parent_path();
    return {dir / WORDLARK_LIBEXEC_DIR, dir / WORDLARK_INSTALL_LIBEXEC_DIR};
}

} // namespace wordlark
