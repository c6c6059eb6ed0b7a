#include "lib/update_dialog.h"

namespace wordlark {

// Placeholder until the update check lands.
void show_update_result(const AppHandle&) {}

} // namespace wordlark
