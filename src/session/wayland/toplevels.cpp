#include "session/wayland/toplevels.h"

#include "session/wayland/foreign_toplevels.h"
#include "session/wayland/plasma_windows.h"

namespace wordlark::wayland {

Result<std::unique_ptr<Toplevels>> open_toplevels(Connection& connection) {
    auto foreign = ForeignToplevels::create(connection);
    if (foreign)
        return std::unique_ptr<Toplevels>(std::move(*foreign));
    auto plasma = PlasmaWindows::create(connection);
    if (plasma)
        return std::unique_ptr<Toplevels>(std::move(*plasma));
    return make_error(foreign.error().message + ", and " + plasma.error().message);
}

} // namespace wordlark::wayland
