#pragma once

// Fake osascript and open programs for unit tests: small shell scripts in a folder of their own that
// the child-process layer searches first. Each run records its arguments and answers as told.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_app.h"

namespace wordlark::testing {

class FakePrograms {
  public:
    struct Call {
        std::string program; // "osascript" or "open"
        std::vector<std::string> args;
    };

    // Writes both programs and puts their folder first for the application's child processes.
    explicit FakePrograms(TestApp& app);

    const std::filesystem::path& dir() const { return m_dir.path(); }

    // What osascript answers to one kind of script ("frontmost", "ax", "keystroke", "other"), or open
    // to anything ("open"): standard output, standard error and exit status.
    void answer(const std::string& kind, const std::string& out, const std::string& err = "", int status = 0);
    // From now on that kind of run answers and then does not end.
    void hang(const std::string& kind);
    void remove(const std::string& program);

    // Every run so far, in the order they started.
    std::vector<Call> calls() const;
    std::vector<Call> calls_of(const std::string& program) const;
    // Waits until `count` runs of the program have been recorded; false when that takes over 10 s.
    bool wait_for_calls(const std::string& program, std::size_t count) const;

  private:
    TempDir m_dir;
};

// While it lives, PATH holds no programs, so that a program the fakes lack is missing altogether (this
// machine may well have an `open` of its own).
class NoProgramsOnPath {
  public:
    NoProgramsOnPath();
    ~NoProgramsOnPath();

  private:
    std::optional<std::string> m_saved;
};

// The whole content of a file; "" when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

// The messages of the application's debug log, in order, without their time stamps.
std::vector<std::string> read_log_messages(const AppHandle& app);

// Log lines compared with expectations in which "{n}" stands for any decimal number and "{sentinel}" for
// a sentinel text; the first difference is described, "" when they match.
std::string compare_log(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

} // namespace wordlark::testing
