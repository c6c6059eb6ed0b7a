#pragma once

namespace wordlark {

// The program: assembles the shell, runs its event loop and exits the process when it ends.
[[noreturn]] void run(int argc, char** argv);

} // namespace wordlark
