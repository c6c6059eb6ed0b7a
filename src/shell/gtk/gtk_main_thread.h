#pragma once

#include <glib.h>

#include <memory>
#include <thread>

#include "shell/main_thread.h"

namespace wordlark::gtk {

// Posts work to the GLib main context that GTK runs on. Construct on the main thread.
class GtkMainThread : public MainThread {
  public:
    GtkMainThread();
    void post(std::function<void()> fn) override; // safe from any thread
    bool is_main_thread() const override;

  private:
    std::thread::id m_main_id;
};

std::shared_ptr<GtkMainThread> make_gtk_main_thread();

} // namespace wordlark::gtk
