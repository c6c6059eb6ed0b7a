#include "session/backends.h"

namespace wordlark {

std::unique_ptr<DesktopSession> find_desktop_session(std::shared_ptr<MainThread> main) {
    if (auto x11 = open_x11_session(main))
        return x11;
    if (auto wayland = open_wayland_session(main))
        return wayland;
    return make_fallback_session();
}

} // namespace wordlark
