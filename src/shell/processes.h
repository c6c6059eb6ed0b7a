#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace wordlark {

struct ProcessOutput {
    int status = 0; // exit status, or 128 + signal number
    std::string stdout_text;
    std::string stderr_text;
};

// A program that the desktop session carries out in this process in place of the program file of that
// name, because what it does needs what the session holds for the whole run. nullopt: the file runs.
using InProcessProgram =
    std::function<std::optional<Result<ProcessOutput>>(const std::vector<std::string>& args)>;
using InProcessPrograms = std::map<std::string, InProcessProgram>;

// Child processes. A program name without a slash is looked up in the stand-in folders first, then on
// PATH. Safe from any thread; the run calls block the calling task until the child ends. Every child gets
// `deadline`: one still running then is killed, and a run call that waits for it fails.
class Processes {
  public:
    static constexpr std::chrono::milliseconds kDeadline = std::chrono::seconds(5);

    explicit Processes(std::vector<std::filesystem::path> first_dirs,
                       std::chrono::milliseconds deadline = kDeadline, InProcessPrograms in_process = {});

    std::optional<std::filesystem::path> find_program(const std::string& name) const;
    Result<ProcessOutput> run_process_output(const std::string& program,
                                             const std::vector<std::string>& args);
    // Awaited by the calling task like run_process_output; tasks are threads here, so this is the same call.
    Result<ProcessOutput> run_process_output_async(const std::string& program,
                                                   const std::vector<std::string>& args);
    Result<void> spawn_process(const std::string& program, const std::vector<std::string>& args);

  private:
    std::vector<std::filesystem::path> m_first_dirs;
    std::chrono::milliseconds m_deadline;
    InProcessPrograms m_in_process;
};

// The stand-in folders next to the running executable: build/libexec, or libexec/wordlark when installed.
std::vector<std::filesystem::path> standin_dirs();

} // namespace wordlark
