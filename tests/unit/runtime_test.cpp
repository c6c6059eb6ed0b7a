#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "shell/runtime.h"

using namespace wordlark;

// A task that throws is logged and the runtime, with the program, lives on: later tasks run on the same
// workers.
TEST(Runtime, ATaskThatThrowsIsLoggedAndTheRestRun) {
    Runtime runtime(std::chrono::milliseconds(200));
    std::mutex mutex;
    std::vector<std::string> lines;
    runtime.set_failure_log([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    std::atomic<int> ran{0};
    runtime.spawn_task([] { throw std::runtime_error("out of range"); });
    runtime.spawn_task([] { throw 5; });
    for (int i = 0; i < 10; ++i)
        runtime.spawn_task([&] { ++ran; });
    runtime.wait_idle();
    EXPECT_EQ(ran.load(), 10);
    std::lock_guard lock(mutex);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "spawn_task: a task ended with an exception: not a standard exception",
                         "spawn_task: a task ended with an exception: out of range",
                     }));
}
