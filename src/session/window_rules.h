#pragma once

// The part of the desktop session that the GTK shell's windows meet.
#include <gtk/gtk.h>

#include "shell/windows.h"

namespace wordlark {

// Main thread only.
class WindowRules {
  public:
    virtual ~WindowRules() = default;
    // Gives a new, unrealised window what its options ask of the session: its visual or shape, its
    // stacking, the hints the session reads, the guard of the others' selection.
    virtual void prepare(GtkWindow* window, const WindowOptions& options) = 0;
    // The widget to put into the window in place of `content`: an undecorated, resizable window gets
    // edges to resize it by.
    virtual GtkWidget* frame(GtkWidget* content, const WindowOptions& options) = 0;
    // Raises the window and gives it the focus, also when the user did not just click it.
    virtual void present(GtkWindow* window) = 0;
    // Moves the window's top-left corner to a point of the screen, in logical pixels.
    virtual void place(GtkWindow* window, int x, int y) = 0;
    // Whether the input focus is still on the window or inside it. A focus-out that leaves it there is
    // no loss of focus (the window manager's own move or resize of the window).
    virtual bool focus_within(GtkWindow* window) = 0;
};

} // namespace wordlark
