#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "configuration/deployment.h"

using namespace wordlark;

namespace {

const std::string kSecret = "sk-deployment-default-0123456789";

bool environ_holds(const std::string& proc_file, const std::string& text) {
    std::ifstream in(proc_file, std::ios::binary);
    std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return block.find(text) != std::string::npos;
}

// Exits 0 when the key was taken and neither this process's block nor that of a forked copy (before
// any exec) shows it any more.
[[noreturn]] void take_and_look() {
    bool seen_before = environ_holds("/proc/self/environ", kSecret);
    Deployment deployment = take_deployment_from_environment();
    int status = 0;
    if (!seen_before)
        status |= 1; // the test would prove nothing
    if (deployment.default_openai_key != kSecret)
        status |= 2;
    if (environ_holds("/proc/self/environ", kSecret) || std::getenv("WORDLARK_DEFAULT_OPENAI_KEY"))
        status |= 4;
    pid_t child = fork();
    if (child == 0)
        _exit(environ_holds("/proc/self/environ", kSecret) ? 1 : 0);
    int child_status = 0;
    waitpid(child, &child_status, 0);
    if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0)
        status |= 8;
    std::exit(status);
}

} // namespace

// The key given in the environment at start leaves the block that the kernel shows for the process,
// which is also what a child forked from it shows until it runs another program.
TEST(Deployment, TheDefaultKeyLeavesTheEnvironmentBlock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test starts this binary anew, so the key sits in its environment block from the start.
    // The new binary runs this body too: setting the variable again there would move the value out of
    // the block into a copy of its own, and the test would wipe the copy instead of the block.
    const char* given = std::getenv("WORDLARK_DEFAULT_OPENAI_KEY");
    if (!given || given != kSecret)
        ::setenv("WORDLARK_DEFAULT_OPENAI_KEY", kSecret.c_str(), 1);
    EXPECT_EXIT(take_and_look(), ::testing::ExitedWithCode(0), "");
    ::unsetenv("WORDLARK_DEFAULT_OPENAI_KEY");
}
