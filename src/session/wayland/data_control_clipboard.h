#pragma once

#include <memory>

#include "session/wayland/data_control.h"
#include "shell/clipboard.h"
#include "shell/main_thread.h"

namespace wordlark::wayland {

// The clipboard facility (or PRIMARY) over data-control, for a Wayland session: there a client without
// the keyboard focus learns nothing of the selections through the toolkit, and the selection road reads
// them while another application has the focus. Create it on the main thread, where its Wayland calls
// stay; reads wait on the calling thread. An Error when the compositor has no data-control.
Result<std::shared_ptr<Clipboard>> make_data_control_clipboard(std::shared_ptr<MainThread> main,
                                                               Selection which);

} // namespace wordlark::wayland
