#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "shell/processes.h"
#include "support/fake_programs.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

void write_program(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

} // namespace

TEST(Processes, CollectsOutputErrorAndStatus) {
    Processes processes({});
    struct Case {
        std::string script;
        int status;
        std::string out, err;
    };
    const std::vector<Case> cases = {
        {"printf 'out'; printf 'err' >&2", 0, "out", "err"},
        {"exit 3", 3, "", ""},
        {"printf 'partial'; kill -9 $$", 128 + SIGKILL, "partial", ""},
        {"kill -TERM $$", 128 + SIGTERM, "", ""},
        {"printf '\\377\\000\\n'", 0, std::string("\xff\0\n", 3), ""},
        // A megabyte on each pipe: a reader that drained one pipe after the other would stall here.
        {"head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2; head -c 1048576 /dev/zero", 0,
         std::string(2 * 1048576, '\0'), std::string(1048576, '\0')},
        {"trap '' PIPE; kill -PIPE $$", 0, "", ""},
        {"read line; echo \"[$line]\"", 0, "[]\n", ""}, // standard input is empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto output = processes.run_process_output("/bin/sh", {"-c", c.script});
        ASSERT_TRUE(output.ok()) << output.error().message;
        EXPECT_EQ(output->status, c.status);
        EXPECT_EQ(output->stdout_text, c.out);
        EXPECT_EQ(output->stderr_text, c.err);
    }
}

TEST(Processes, ArgumentsArriveUnchangedWithoutAShell) {
    Processes processes({});
    const std::vector<std::string> args = {"a b",
                                           "\"quoted\"",
                                           "back\\slash",
                                           "line\nfeed",
                                           "$HOME `x` ;|&",
                                           "",
                                           std::string(10 * 1024, 'x'),
                                           "\xc3\xa9"};
    auto output = processes.run_process_output(
        "/usr/bin/printf", {"%s\\0", args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]});
    ASSERT_TRUE(output.ok()) << output.error().message;
    std::string expected;
    for (const auto& arg : args)
        expected += arg + std::string(1, '\0');
    EXPECT_EQ(output->stdout_text, expected);
}

TEST(Processes, StandInFoldersComeBeforeThePath) {
    TempDir first, second;
    write_program(first.path() / "tool", "#!/bin/sh\necho first\n");
    write_program(second.path() / "tool", "#!/bin/sh\necho second\n");
    std::filesystem::create_directories(first.path() / "sh"); // a folder of that name is no program
    Processes processes({first.path(), second.path()});
    EXPECT_EQ(processes.find_program("tool"), first.path() / "tool");
    EXPECT_NE(processes.find_program("sh"), first.path() / "sh");
    EXPECT_EQ(processes.run_process_output("tool", {})->stdout_text, "first\n");

    Processes later({second.path(), first.path()});
    EXPECT_EQ(later.run_process_output("tool", {})->stdout_text, "second\n");
}

TEST(Processes, ASessionsOwnProgramRunsInPlaceOfTheFileUnlessItDeclines) {
    TempDir dir;
    write_program(dir.path() / "tool", "#!/bin/sh\necho file \"$@\"\n");
    std::vector<std::vector<std::string>> seen;
    InProcessPrograms own = {
        {"tool", [&](const std::vector<std::string>& args) -> std::optional<Result<ProcessOutput>> {
             seen.push_back(args);
             if (args.empty())
                 return std::nullopt;
             if (args[0] == "fail")
                 return Result<ProcessOutput>(make_error("no"));
             return Result<ProcessOutput>(ProcessOutput{2, "own " + args[0], "e"});
         }}};
    Processes processes({dir.path()}, Processes::kDeadline, own);
    struct Case {
        std::vector<std::string> args;
        std::optional<ProcessOutput> output; // nullopt: an error
    };
    const std::vector<Case> cases = {
        {{"a"}, ProcessOutput{2, "own a", "e"}},
        {{}, ProcessOutput{0, "file\n", ""}}, // declined: the file runs
        {{"fail"}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto output = processes.run_process_output("tool", c.args);
        ASSERT_EQ(output.ok(), c.output.has_value());
        if (c.output) {
            EXPECT_EQ(output->status, c.output->status);
            EXPECT_EQ(output->stdout_text, c.output->stdout_text);
            EXPECT_EQ(output->stderr_text, c.output->stderr_text);
        }
    }
    EXPECT_TRUE(processes.spawn_process("tool", {"b"}));
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a"}, {}, {"fail"}, {"b"}}));
    EXPECT_EQ(processes.run_process_output("sh", {"-c", "echo other"})->stdout_text, "other\n");
}

TEST(Processes, MissingOrUnrunnableProgramsAreErrors) {
    TempDir dir;
    std::ofstream(dir.path() / "plain") << "not a program";
    std::filesystem::permissions(dir.path() / "plain", std::filesystem::perms::owner_read);
    write_program(dir.path() / "broken", "#!/nonexistent/interpreter\n");
    Processes processes({dir.path()});
    struct Case {
        std::string program;
        std::string error;
    };
    for (const auto& c : std::vector<Case>{{"wordlark-no-such-program", "No such file or directory"},
                                           {"plain", "No such file or directory"},
                                           {(dir.path() / "plain").string(), "Permission denied"},
                                           {"broken", "No such file or directory"},
                                           {"", "No such file or directory"}}) {
        SCOPED_TRACE(c.program);
        auto output = processes.run_process_output(c.program, {});
        ASSERT_FALSE(output.ok());
        EXPECT_EQ(output.error().message, c.error);
        auto spawned = processes.spawn_process(c.program, {});
        ASSERT_FALSE(spawned.ok());
        EXPECT_EQ(spawned.error().message, c.error);
    }
}

// spawn_process returns while the child still runs, and the child is reaped once it ends.
TEST(Processes, SpawnedChildrenRunOnAndLeaveNoZombie) {
    TempDir dir;
    Processes processes({});
    auto release = dir.path() / "release";
    auto pid_file = dir.path() / "pid";
    auto spawned = processes.spawn_process(
        "/bin/sh",
        {"-c", "echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; while [ ! -e \"$2\" ]; do sleep 0.01; done", "sh",
         pid_file.string(), release.string()});
    ASSERT_TRUE(spawned.ok()) << spawned.error().message;

    for (int i = 0; i < 1000 && !std::filesystem::exists(pid_file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string pid = read_whole_file(pid_file);
    ASSERT_FALSE(pid.empty());
    pid.pop_back();
    auto proc = std::filesystem::path("/proc") / pid;
    EXPECT_TRUE(std::filesystem::exists(proc)); // still waiting for the release

    std::ofstream(release) << "go";
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = !std::filesystem::exists(proc);
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the child stays behind: " << read_whole_file(proc / "stat");
}

TEST(Processes, ManyRunsAtOnceFromManyThreads) {
    Processes processes({});
    constexpr int kThreads = 16, kRuns = 10;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRuns; ++i) {
                std::string word = std::to_string(t) + ":" + std::to_string(i);
                auto output = processes.run_process_output_async("/bin/echo", {word});
                if (output && output->status == 0 && output->stdout_text == word + "\n")
                    ++good;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), kThreads * kRuns);
}

namespace {

// The pid a child wrote into `file`, once it did; "" after ten seconds.
std::string pid_written(const std::filesystem::path& file) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string pid = read_whole_file(file);
    if (!pid.empty())
        pid.pop_back();
    return pid;
}

bool ends_within_ten_seconds(const std::filesystem::path& proc) {
    for (int i = 0; i < 1000; ++i) {
        if (!std::filesystem::exists(proc))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// A child that does not end by its deadline is killed, whether somebody waits for it or not; a run that
// waits then fails, also when the child closed its output first.
TEST(Processes, AChildPastItsDeadlineIsEnded) {
    struct Case {
        std::string name;
        bool waited;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"run, output open", true, "echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 600"},
        {"run, output closed", true, "echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 600 >&- 2>&-"},
        {"spawned", false, "echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Processes processes({}, std::chrono::milliseconds(300));
        auto pid_file = dir.path() / "pid";
        std::vector<std::string> args = {"-c", c.script, "sh", pid_file.string()};
        if (c.waited) {
            auto output = processes.run_process_output("/bin/sh", args);
            ASSERT_FALSE(output.ok());
            EXPECT_EQ(output.error().message, "/bin/sh did not finish in time and was ended");
        } else {
            ASSERT_TRUE(processes.spawn_process("/bin/sh", args).ok());
        }
        auto pid = pid_written(pid_file);
        ASSERT_FALSE(pid.empty());
        EXPECT_TRUE(ends_within_ten_seconds(std::filesystem::path("/proc") / pid));
    }
}
