#pragma once

#include "session/gtk/gtk_window_rules.h"

namespace wordlark::wayland {

// GTK's window rules, with the borderless window kept above the others (the popup) as a layer-shell
// surface on the overlay layer where the compositor offers layer-shell: it floats there in any
// compositor, tiling ones too, centred on the output in use; elsewhere (GNOME) a window mutter centres.
// A Wayland client may not place its windows, nor learn where the pointer is outside them, so placement
// is the compositor's.
class WaylandWindowRules : public gtk::GtkWindowRules {
  public:
    void prepare(GtkWindow* window, const WindowOptions& options) override;
    void place(GtkWindow* window, int x, int y) override;
};

} // namespace wordlark::wayland
