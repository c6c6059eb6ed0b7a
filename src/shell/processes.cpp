#include "shell/processes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace wordlark {

namespace {

Error system_error(int code) { return make_error(std::strerror(code)); }

// A file descriptor closed with its holder.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    void reset() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

  private:
    int m_fd = -1;
};

struct Pipe {
    Fd read_end;
    Fd write_end;
};

Result<Pipe> make_pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return system_error(errno);
    return Pipe{Fd(fds[0]), Fd(fds[1])};
}

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* get() { return &m_actions; }

  private:
    posix_spawn_file_actions_t m_actions;
};

// The child starts with an empty signal mask and the default handling of the signals a parent commonly
// changes: ignored signals survive exec, and a child that ignores SIGPIPE or SIGINT misbehaves.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&m_attr);
        sigset_t mask;
        sigemptyset(&mask);
        posix_spawnattr_setsigmask(&m_attr, &mask);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigdefault(&m_attr, &defaults);
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attr); }
    const posix_spawnattr_t* get() const { return &m_attr; }

  private:
    posix_spawnattr_t m_attr;
};

std::vector<char*> make_argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with standard input from /dev/null. `out` and `err` become the child's standard
// output and error when given; otherwise the child shares ours.
Result<pid_t> start_child(const std::filesystem::path& path, const std::string& program,
                          const std::vector<std::string>& args, int out, int err) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), out, STDOUT_FILENO);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), err, STDERR_FILENO);
    // Descriptors that other parts of the program opened without close-on-exec stay out of the child.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    SpawnAttributes attributes;
    auto argv = make_argv(program, args);
    pid_t pid = 0;
    int code = posix_spawn(&pid, path.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    if (code != 0)
        return system_error(code);
    return pid;
}

using Clock = std::chrono::steady_clock;

int decode_status(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int wait_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return decode_status(status);
}

int milliseconds_until(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// The child's status once it ends; past the deadline it is killed first and `killed` is set.
int wait_status_until(pid_t pid, Clock::time_point deadline, bool& killed) {
    Fd process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    if (process.get() >= 0) {
        pollfd ready{process.get(), POLLIN, 0};
        int count;
        while ((count = poll(&ready, 1, milliseconds_until(deadline))) < 0 && errno == EINTR) {
        }
        if (count == 0) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    return wait_status(pid); // without a process descriptor (a kernel before 5.3) there is no deadline
}

// Reads both pipes to their end at once, so a child that fills one pipe while we wait on the other
// cannot stall; false when the deadline came first.
Result<bool> drain(Fd& out, Fd& err, std::string& out_text, std::string& err_text,
                   Clock::time_point deadline) {
    std::array<char, 65536> buffer;
    std::array<pollfd, 2> fds{pollfd{out.get(), POLLIN, 0}, pollfd{err.get(), POLLIN, 0}};
    std::array<std::string*, 2> sinks{&out_text, &err_text};
    int open_count = 2;
    while (open_count > 0) {
        int count = poll(fds.data(), fds.size(), milliseconds_until(deadline));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return system_error(errno);
        }
        if (count == 0)
            return false;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0) {
                fds[i].fd = -1;
                --open_count;
            } else if (errno != EINTR && errno != EAGAIN) {
                return system_error(errno);
            }
        }
    }
    return true;
}

} // namespace

Processes::Processes(std::vector<std::filesystem::path> first_dirs, std::chrono::milliseconds deadline,
                     InProcessPrograms in_process)
    : m_first_dirs(std::move(first_dirs)), m_deadline(deadline), m_in_process(std::move(in_process)) {}

std::optional<std::filesystem::path> Processes::find_program(const std::string& name) const {
    if (name.empty())
        return std::nullopt;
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
        std::error_code ec;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0 &&
            !std::filesystem::is_directory(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

Result<ProcessOutput> Processes::run_process_output(const std::string& program,
                                                    const std::vector<std::string>& args) {
    if (auto own = m_in_process.find(program); own != m_in_process.end())
        if (auto output = own->second(args))
            return std::move(*output);
    auto path = find_program(program);
    if (!path)
        return system_error(ENOENT);
    auto out = TRY(make_pipe());
    auto err = TRY(make_pipe());
    auto pid = start_child(*path, program, args, out.write_end.get(), err.write_end.get());
    out.write_end.reset();
    err.write_end.reset();
    if (!pid)
        return pid.error();
    auto deadline = Clock::now() + m_deadline;
    ProcessOutput output;
    auto drained = drain(out.read_end, err.read_end, output.stdout_text, output.stderr_text, deadline);
    out.read_end.reset();
    err.read_end.reset();
    bool killed = drained && !*drained;
    if (killed)
        ::kill(*pid, SIGKILL);
    output.status = wait_status_until(*pid, deadline, killed);
    if (killed)
        return make_error(program + " did not finish in time and was ended");
    if (!drained)
        return drained.error();
    if (output.status < 0)
        return make_error("the child's exit status could not be collected");
    return output;
}

Result<ProcessOutput> Processes::run_process_output_async(const std::string& program,
                                                          const std::vector<std::string>& args) {
    return run_process_output(program, args);
}

Result<void> Processes::spawn_process(const std::string& program, const std::vector<std::string>& args) {
    // Those of the session are short; nobody waits for their outcome.
    if (auto own = m_in_process.find(program); own != m_in_process.end())
        if (auto output = own->second(args))
            return {};
    auto path = find_program(program);
    if (!path)
        return system_error(ENOENT);
    auto pid = TRY(start_child(*path, program, args, -1, -1));
    // Nobody waits for this child, but it must not stay behind as a zombie, nor run on past its deadline.
    std::thread([child = pid, deadline = Clock::now() + m_deadline] {
        bool killed = false;
        wait_status_until(child, deadline, killed);
    }).detach();
    return {};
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
