#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/result.h"

namespace wordlark {

enum class TrayMenuItemKind { Item, Separator, Quit };

struct TrayMenuItem {
    TrayMenuItemKind kind = TrayMenuItemKind::Item;
    std::string id;
    std::string label;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 8-bit RGBA, rows top to bottom
};

enum class TrayIconEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct TrayIconEvent {
    TrayIconEventKind kind = TrayIconEventKind::Click;
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Up;
};

struct TrayOptions {
    RgbaImage icon;
    bool icon_is_template = false;
    std::string tooltip;
    std::vector<TrayMenuItem> menu;
    std::function<void(const std::string& item_id)> on_menu_event;
    std::function<void(const TrayIconEvent&)> on_icon_event;
    std::function<void()> on_quit;
};

// The status icon with its menu. Handlers run on the main thread. Call on the main thread.
class Tray {
  public:
    virtual ~Tray() = default;
    virtual Result<void> create_tray(TrayOptions options) = 0;
};

} // namespace wordlark
