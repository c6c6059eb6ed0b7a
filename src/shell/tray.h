#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/rgba_image.h"

namespace wordlark {

enum class TrayMenuItemKind { Item, Separator, Quit };

struct TrayMenuItem {
    TrayMenuItemKind kind = TrayMenuItemKind::Item;
    std::string id;
    std::string label;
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
