#pragma once

#include <memory>

#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

// Dispatches a connection's events from a GLib main context (the thread-default one when created), so
// that what we own there (a selection we serve) keeps answering while the program waits for anything
// else. The watch ends when destroyed; destroy it before the connection.
class MainLoopWatch {
  public:
    explicit MainLoopWatch(Connection& connection);
    ~MainLoopWatch();
    MainLoopWatch(const MainLoopWatch&) = delete;
    MainLoopWatch& operator=(const MainLoopWatch&) = delete;

    struct Source;

  private:
    Source* m_source = nullptr;
};

} // namespace wordlark::wayland
