#include "commands/utils/debug_log.h"

namespace wordlark {

void write_debug_log(const AppHandle&, const std::string&) {}

} // namespace wordlark
