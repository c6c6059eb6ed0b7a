#include "lib/hotkey.h"

namespace wordlark {

Result<void> register_hotkey(const AppHandle&, const std::string&) {
    return make_error("hotkeys are not built yet");
}

} // namespace wordlark
