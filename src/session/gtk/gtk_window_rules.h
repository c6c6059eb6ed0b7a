#pragma once

#include "session/window_rules.h"

namespace wordlark::gtk {

// What GTK does by itself on any display; the backends build on it.
class GtkWindowRules : public WindowRules {
  public:
    void prepare(GtkWindow* window, const WindowOptions& options) override;
    GtkWidget* frame(GtkWidget* content, const WindowOptions& options) override;
    void present(GtkWindow* window) override;
    void place(GtkWindow* window, int x, int y) override;
    bool focus_within(GtkWindow* window) override;
};

} // namespace wordlark::gtk
