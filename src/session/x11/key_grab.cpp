#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "session/x11/x11_session.h"
#include "shell/accelerator.h"

namespace wordlark {

namespace {

// The modifier bits of this X server's keyboard: which ModN carries Alt, Super, AltGr and Num Lock.
struct ModifierMasks {
    unsigned alt = Mod1Mask;
    unsigned super = Mod4Mask;
    unsigned altgr = Mod5Mask;
    unsigned num_lock = Mod2Mask;
};

ModifierMasks read_modifier_masks(Display* display) {
    ModifierMasks masks;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return masks;
    auto mask_of = [&](KeySym keysym, unsigned fallback) {
        KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0)
            return fallback;
        for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[mod * map->max_keypermod + k] == code)
                    return 1u << mod;
        return fallback;
    };
    masks.alt = mask_of(XK_Alt_L, Mod1Mask);
    masks.super = mask_of(XK_Super_L, Mod4Mask);
    masks.altgr = mask_of(XK_ISO_Level3_Shift, Mod5Mask);
    masks.num_lock = mask_of(XK_Num_Lock, Mod2Mask);
    XFreeModifiermap(map);
    return masks;
}

constexpr unsigned kAllModifiers =
    ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

struct Grab {
    KeyCode keycode = 0;
    unsigned modifiers = 0;
    unsigned ignored = 0; // Caps Lock and Num Lock: the shortcut works whatever their state
    std::function<void(ShortcutState)> handler;
    bool held = false;
};

// Caps Lock and Num Lock change the modifier state of every key event, so each combination of the two
// needs a grab of its own.
std::array<unsigned, 4> lock_variants(unsigned num_lock) {
    return {0u, unsigned(LockMask), num_lock, unsigned(LockMask) | num_lock};
}

class X11Shortcuts : public Shortcuts {
  public:
    explicit X11Shortcuts(std::shared_ptr<MainThread> main) : m_main(std::move(main)) {}

    HotkeyRoad road() const override { return HotkeyRoad::KeyGrab; }

    ~X11Shortcuts() override {
        if (m_filter_root && m_main->is_main_thread()) {
            gdk_window_remove_filter(m_filter_root, &X11Shortcuts::filter, this);
            gdk_window_remove_filter(nullptr, &X11Shortcuts::focus_filter, this);
        }
    }

    Result<void> unregister_all() override {
        return run_on_main(*m_main, [this]() -> Result<void> {
            release_grab();
            return {};
        });
    }

    Result<void> register_global_shortcut(const std::string& accelerator,
                                          std::function<void(ShortcutState)> handler) override {
        return run_on_main(*m_main, [this, &accelerator, &handler] { return grab(accelerator, handler); });
    }

  private:
    Result<void> grab(const std::string& text, std::function<void(ShortcutState)> handler) {
        // The program has one shortcut at a time. The new one is read and grabbed before the old one is
        // let go, so a text that fails leaves the user with the hotkey they had.
        auto accelerator = parse_accelerator(text);
        if (!accelerator)
            return accelerator.error();

        GdkDisplay* gdk_display = gdk_display_get_default();
        if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display))
            return make_error("global shortcuts need an X11 display");
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);

        KeyCode keycode = keycode_at(display, accelerator->xkb_key);
        if (keycode == 0)
            return make_error("the key \"" + accelerator->key + "\" is not on this keyboard");

        ModifierMasks masks = read_modifier_masks(display);
        unsigned modifiers = 0;
        if (accelerator->modifiers & kModControl)
            modifiers |= ControlMask;
        if (accelerator->modifiers & kModShift)
            modifiers |= ShiftMask;
        if (accelerator->modifiers & kModAlt)
            modifiers |= masks.alt;
        if (accelerator->modifiers & kModSuper)
            modifiers |= masks.super;
        if (accelerator->modifiers & kModAltGr)
            modifiers |= masks.altgr;

        // Grabbing what we hold already would succeed, and releasing the old grab would then undo it.
        bool same = m_grab && m_grab->keycode == keycode && m_grab->modifiers == modifiers;
        if (!same) {
            Window root = gdk_x11_get_default_root_xwindow();
            gdk_x11_display_error_trap_push(gdk_display);
            for (unsigned variant : lock_variants(masks.num_lock))
                XGrabKey(display, keycode, modifiers | variant, root, False, GrabModeAsync, GrabModeAsync);
            XSync(display, False);
            int error = gdk_x11_display_error_trap_pop(gdk_display);
            if (error != 0) {
                // Some variants may have been granted before one was refused; none of them may stay.
                ungrab_keys(gdk_display, keycode, modifiers, masks.num_lock);
                if (error == BadAccess)
                    return make_error("another application holds this combination");
                return make_error("the X server refused it (X error " + std::to_string(error) + ")");
            }
            release_grab();
        }

        install_filter();
        m_grab = Grab{keycode, modifiers, unsigned(LockMask) | masks.num_lock, std::move(handler)};
        m_num_lock = masks.num_lock;
        return {};
    }

    // The key code at a place of the keyboard, by its XKB name; 0 when the keyboard has no such key.
    static KeyCode keycode_at(Display* display, std::string_view xkb_name) {
        XkbDescPtr xkb = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (!xkb)
            return 0;
        auto text = [](const char* name) { return std::string_view(name, strnlen(name, XkbKeyNameLength)); };
        KeyCode found = 0;
        if (XkbGetNames(display, XkbKeyNamesMask | XkbKeyAliasesMask, xkb) == Success && xkb->names) {
            for (int i = 0; i < xkb->names->num_key_aliases; ++i)
                if (text(xkb->names->key_aliases[i].alias) == xkb_name)
                    xkb_name = text(xkb->names->key_aliases[i].real);
            for (int code = xkb->min_key_code; code <= xkb->max_key_code && !found; ++code)
                if (text(xkb->names->keys[code].name) == xkb_name)
                    found = KeyCode(code);
        }
        XkbFreeKeyboard(xkb, 0, True);
        return found;
    }

    void release_grab() {
        if (!m_grab)
            return;
        GdkDisplay* gdk_display = gdk_display_get_default();
        if (gdk_display && GDK_IS_X11_DISPLAY(gdk_display))
            ungrab_keys(gdk_display, m_grab->keycode, m_grab->modifiers, m_num_lock);
        m_grab.reset();
    }

    static void ungrab_keys(GdkDisplay* gdk_display, KeyCode keycode, unsigned modifiers, unsigned num_lock) {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
        Window root = gdk_x11_get_default_root_xwindow();
        gdk_x11_display_error_trap_push(gdk_display);
        for (unsigned variant : lock_variants(num_lock))
            XUngrabKey(display, keycode, modifiers | variant, root);
        XSync(display, False);
        gdk_x11_display_error_trap_pop_ignored(gdk_display); // a grab that was never granted is no loss
    }

    void install_filter() {
        if (m_filter_root)
            return;
        m_filter_root = gdk_get_default_root_window();
        gdk_window_add_filter(m_filter_root, &X11Shortcuts::filter, this);
        int event, error;
        GdkDisplay* gdk_display = gdk_display_get_default();
        if (XQueryExtension(GDK_DISPLAY_XDISPLAY(gdk_display), "XInputExtension", &m_xi_opcode, &event,
                            &error))
            gdk_window_add_filter(nullptr, &X11Shortcuts::focus_filter, this);
    }

    // Pressing our shortcut activates its grab, and the X server then tells the focused window that the
    // keyboard went to the grab (a focus-out of mode NotifyGrab). GDK reports that as a lost focus, so a
    // press over the focused floating window would hide it before the press itself is read. The focus has not
    // moved to another window, so such a focus-out is dropped when our own press stands right behind it.
    // Grabs of others (a window manager's window switcher) still count as focus changes.
    static GdkFilterReturn focus_filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto* self = static_cast<X11Shortcuts*>(data);
        auto* event = static_cast<XEvent*>(native);
        int mode = -1;
        if (event->type == FocusOut)
            mode = event->xfocus.mode;
        else if (event->type == GenericEvent && event->xcookie.extension == self->m_xi_opcode &&
                 event->xcookie.evtype == XI_FocusOut && event->xcookie.data)
            mode = static_cast<XIFocusOutEvent*>(event->xcookie.data)->mode;
        if (mode != NotifyGrab || !self->m_grab)
            return GDK_FILTER_CONTINUE;
        return self->own_press_queued(event->xany.display) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
    }

    // Whether a press of our shortcut waits in the event queue. The server sends it together with the
    // focus-out of the grab, so after a round trip it has arrived.
    bool own_press_queued(Display* display) {
        XSync(display, False);
        struct Scan {
            const Grab* grab;
            bool found;
        } scan{&*m_grab, false};
        XEvent unused;
        // The predicate never accepts, so the queue is only looked at, never changed.
        XCheckIfEvent(
            display, &unused,
            [](Display*, XEvent* queued, XPointer arg) -> Bool {
                auto* scan = reinterpret_cast<Scan*>(arg);
                if (queued->type == KeyPress && queued->xkey.keycode == scan->grab->keycode &&
                    (queued->xkey.state & kAllModifiers & ~scan->grab->ignored) == scan->grab->modifiers)
                    scan->found = true;
                return False;
            },
            reinterpret_cast<XPointer>(&scan));
        return scan.found;
    }

    static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto* self = static_cast<X11Shortcuts*>(data);
        auto* event = static_cast<XEvent*>(native);
        if (event->type != KeyPress && event->type != KeyRelease)
            return GDK_FILTER_CONTINUE;
        auto& grab = self->m_grab;
        if (!grab || event->xkey.keycode != grab->keycode)
            return GDK_FILTER_CONTINUE;
        bool press = event->type == KeyPress;
        if (press) {
            constexpr unsigned all_modifiers =
                ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
            if ((event->xkey.state & all_modifiers & ~grab->ignored) != grab->modifiers)
                return GDK_FILTER_CONTINUE;
            // Holding the keys repeats the press; only the first one is the user's.
            if (grab->held)
                return GDK_FILTER_REMOVE;
        } else if (!grab->held) {
            return GDK_FILTER_CONTINUE;
        }
        // The release counts whatever modifiers the user has let go of first.
        grab->held = press;
        auto handler = grab->handler; // the handler may register another shortcut
        if (handler)
            handler(press ? ShortcutState::Pressed : ShortcutState::Released);
        return GDK_FILTER_REMOVE;
    }

    std::shared_ptr<MainThread> m_main;
    std::optional<Grab> m_grab; // main thread only
    unsigned m_num_lock = Mod2Mask;
    int m_xi_opcode = -1;
    GdkWindow* m_filter_root = nullptr;
};

} // namespace

std::shared_ptr<Shortcuts> make_x11_shortcuts(std::shared_ptr<MainThread> main) {
    return std::make_shared<X11Shortcuts>(std::move(main));
}

} // namespace wordlark
