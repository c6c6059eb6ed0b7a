#include "output_lines.h"

#include <cstdio>

namespace sysevents {

namespace {

void write_line(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

} // namespace

void print_line(std::string_view text) { write_line(stdout, text); }

int fail(std::string_view message) {
    write_line(stderr, message);
    return 1;
}

} // namespace sysevents
