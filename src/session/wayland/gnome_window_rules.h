#pragma once

#include "session/gtk/gtk_window_rules.h"

namespace wordlark::wayland {

// GNOME lets no client place itself: mutter places a window, and centres on the active monitor only
// the windows it takes for dialogs. The popup (a borderless window kept above the others) is marked a
// modal one, without GTK's grab, so that it opens centred, floating, above the window it came from.
class GnomeWindowRules : public gtk::GtkWindowRules {
  public:
    void prepare(GtkWindow* window, const WindowOptions& options) override;
};

} // namespace wordlark::wayland
