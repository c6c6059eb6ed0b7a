#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace wordlark {

enum class ActivationPolicy { Regular, Accessory };

enum class WindowEvent { FocusGained, FocusLost, Destroyed };

// Sizes are logical pixels of the content area.
struct WindowOptions {
    std::string label;
    std::string page; // our own page with its fragment, for example "index.html#floating"
    std::string title;
    int width = 800;
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    std::optional<int> max_width;
    std::optional<int> max_height;
    bool visible = true;
    bool decorations = true;
    bool transparent = false;
    bool always_on_top = false;
    bool resizable = true;
    bool shadow = true;
    bool centered = false;
    bool skip_taskbar = false;
    bool hide_on_close = false; // the window manager's close request hides the window, never destroys it
    int corner_radius = 0;      // of a transparent window's page, for displays that cannot show transparency
    // While shown, the text selected in other applications stays selected: the window never takes PRIMARY.
    bool keep_others_selection = false;
    // The window an automation session (WebDriver) drives first: the page the user meets first.
    bool automation_first = false;
};

struct PhysicalSize {
    int width = 0;
    int height = 0;
};

struct CursorPosition {
    double x = 0;
    double y = 0;
};

// The part of a monitor that windows may use, in physical pixels of the shared screen space.
struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The web-view windows, found by label. Every call is safe from any thread; the work happens on the
// main thread and the caller waits for its outcome.
class Windows {
  public:
    virtual ~Windows() = default;
    virtual bool find_window(const std::string& label) = 0;
    virtual Result<void> create_window(const WindowOptions& options) = 0;
    virtual Result<void> watch_window_events(const std::string& label,
                                             std::function<void(WindowEvent)> handler) = 0;
    virtual Result<void> show_window(const std::string& label) = 0;
    virtual Result<void> hide_window(const std::string& label) = 0;
    virtual Result<void> focus_window(const std::string& label) = 0;
    virtual Result<void> unminimize_window(const std::string& label) = 0;
    virtual Result<void> close_window(const std::string& label) = 0;
    virtual Result<bool> is_window_visible(const std::string& label) = 0;
    virtual Result<PhysicalSize> get_window_size(const std::string& label) = 0;
    virtual Result<void> set_window_position(const std::string& label, int x, int y) = 0;
    virtual Result<CursorPosition> get_cursor_position() = 0;
    virtual Result<std::optional<MonitorArea>> get_current_monitor(const std::string& label) = 0;
    virtual Result<void> set_activation_policy(ActivationPolicy policy) = 0;
};

} // namespace wordlark
