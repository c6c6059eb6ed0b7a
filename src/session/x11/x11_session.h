#pragma once

// The parts of the X11 session, one file each beside this header.
#include <memory>

#include "session/gtk/gtk_window_rules.h"
#include "shell/accessibility.h"
#include "shell/main_thread.h"
#include "shell/shortcuts.h"

namespace wordlark {

// XGrabKey on the root window.
std::shared_ptr<Shortcuts> make_x11_shortcuts(std::shared_ptr<MainThread> main);
// True when the display offers XTest, which the stand-ins type keys with.
std::shared_ptr<Accessibility> make_xtest_accessibility();

// GTK's window rules with what an X11 window manager and compositor need besides.
class X11WindowRules : public gtk::GtkWindowRules {
  public:
    void prepare(GtkWindow* window, const WindowOptions& options) override;
    void present(GtkWindow* window) override;
    bool focus_within(GtkWindow* window) override;
};

} // namespace wordlark
