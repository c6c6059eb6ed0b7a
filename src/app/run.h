#pragma once

namespace wordlark {

// The program: assembles the shell, runs its event loop and shuts down when it ends. Gives the exit status.
int run(int argc, char** argv);

} // namespace wordlark
