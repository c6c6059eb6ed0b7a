#pragma once

#include "app_handle.h"

namespace wordlark {

void show_update_result(const AppHandle& app);

} // namespace wordlark
