#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

// The trigger text of the desktop portal ("CTRL+SHIFT+space") for an accelerator.
std::string portal_trigger(const Accelerator& accelerator);

// One global shortcut through the desktop portal's GlobalShortcuts (KDE Plasma has it). The desktop
// may let the user change the keys; the portal then says what they are.
class PortalGlobalShortcuts {
  public:
    using Handler = std::function<void(const std::string& id, bool pressed)>;

    // An Error when the portal has no GlobalShortcuts. `handler` runs on the thread whose default main
    // context was current here.
    static Result<std::unique_ptr<PortalGlobalShortcuts>> create(Handler handler);
    // Closes the session and waits for the portal, as bind() does: not on the main thread either.
    ~PortalGlobalShortcuts();
    PortalGlobalShortcuts(const PortalGlobalShortcuts&) = delete;
    PortalGlobalShortcuts& operator=(const PortalGlobalShortcuts&) = delete;

    // Binds the shortcut `id` to `trigger` in a session of its own, which replaces the one before (the
    // portal's first version can change no binding in place). Returns the keys as the desktop describes
    // them. Blocks until the portal has answered: not on the main thread. The handler is given `id`.
    Result<std::string> bind(const std::string& id, const std::string& description,
                             const std::string& trigger);

    struct State;

  private:
    explicit PortalGlobalShortcuts(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
