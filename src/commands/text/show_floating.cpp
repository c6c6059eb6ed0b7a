#include "commands/text/show_floating.h"

namespace wordlark {

void show_floating_window(const AppHandle&, const std::string&) {}

} // namespace wordlark
