#pragma once

// What the stand-ins know of the X11 desktop: client windows by WM_CLASS, the active window, the stacking
// order, activation through the window manager (EWMH), selections and XTest key presses.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <X11/Xlib.h>

#include "session/application_keys.h"

namespace wordlark::x11 {

struct WmClass {
    std::string instance;
    std::string class_name;
};

// Whether the window's WM_CLASS names the application: its class or its instance, in any letter case.
bool names_application(const WmClass& wm_class, std::string_view name);

// The copy and paste keys of the application the window belongs to, by its class or else its instance.
wordlark::ApplicationKeys keys_of(const WmClass& wm_class);

class Desktop {
  public:
    // The display of $DISPLAY; nullopt when it cannot be opened.
    static std::optional<Desktop> open();
    Desktop(Desktop&& other) noexcept;
    Desktop& operator=(Desktop&&) = delete;
    ~Desktop();

    Display* display() const { return m_display; }

    std::optional<WmClass> wm_class(Window window);
    // The WM_CLASS of the window or of the nearest ancestor that has one.
    std::optional<WmClass> wm_class_upwards(Window window);
    // _NET_WM_PID of the window or of the nearest ancestor that has one.
    std::optional<unsigned long> pid_upwards(Window window);

    std::optional<Window> active_window();
    // The client windows, bottom first: _NET_CLIENT_LIST_STACKING, or where the window manager keeps no
    // stacking list (xfwm4 with a single client), _NET_CLIENT_LIST in the order of mapping.
    std::vector<Window> client_windows();
    // The window of the application the user used last: the active window when it belongs to it, else
    // its highest client window.
    std::optional<Window> find_application_window(std::string_view name);
    // Whether the window, an owner of a selection perhaps without a class of its own, belongs to the
    // application: its WM_CLASS or that of a window above it names it, or one of the application's client
    // windows comes from the same X client or the same process.
    bool belongs_to_application(Window window, std::string_view name);
    // The name of the desktop's own application, in front when no window is active: the class of a
    // desktop window, else the window manager's name; "" when there is neither.
    std::string desktop_application();
    // Asks the window manager to activate the window and waits until it is active or the time is up.
    bool activate(Window window, std::chrono::milliseconds wait);

    // The text of a selection ("PRIMARY", "CLIPBOARD"); nullopt when it has no owner, the owner refuses
    // or does not answer in time.
    std::optional<std::string> read_selection(const char* selection, std::chrono::milliseconds deadline);
    // The window that owns the selection, None when there is none.
    Window selection_owner(const char* selection);

    // Presses and releases the key with the modifiers through XTest; the modifiers the user still holds
    // are released first, so they do not mix in. The key is one character.
    bool press_key(std::string_view key, bool control, bool shift);
    bool press_keysym(KeySym keysym, bool control, bool shift);
    // Presses the keys of a sequence such as "BackSpace shift+Insert" one after the other: blank-separated
    // X keysym names, each with "ctrl+" or "shift+" in front as needed.
    bool press_keys(std::string_view sequence);

  private:
    explicit Desktop(Display* display);
    Atom atom(const char* name);
    // The window, its parent, and so on up to (not including) the root.
    std::vector<Window> ancestry(Window window);
    std::vector<unsigned long> cardinal_list(Window window, const char* property, Atom type);
    bool wait_for_event(Window window, int type, XEvent& event, std::chrono::steady_clock::time_point until);
    std::string utf8_property(Window window, const char* property);

    Display* m_display = nullptr;
    Window m_root = None;
    // The atoms the queries use, interned together at the start: one round trip instead of one each.
    static constexpr std::size_t kKnownAtoms = 13;
    std::array<Atom, kKnownAtoms> m_atoms{};
};

} // namespace wordlark::x11
