#pragma once

// What the stand-ins print: C's streams, since the C++ ones cost every start their static set-up.
#include <string_view>

namespace sysevents {

// Writes the text and a line feed to standard output.
void print_line(std::string_view text);

// Writes the message and a line feed to standard error; returns the failure status, 1.
int fail(std::string_view message);

} // namespace sysevents
