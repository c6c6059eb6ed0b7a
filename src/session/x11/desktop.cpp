#include "session/x11/desktop.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <poll.h>
#include <thread>
#include <utility>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace wordlark::x11 {

namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Windows may vanish while we look at them; their errors are expected and ignored.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data)
            XFree(data);
    }
};

// UTF-8 of one character, from Latin-1 text.
std::string latin1_to_utf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The code point of a text that holds exactly one UTF-8 character; nullopt otherwise.
std::optional<char32_t> single_code_point(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length)
        return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return value;
}

const char* const kAtomNames[] = {"_NET_ACTIVE_WINDOW",
                                  "_NET_CLIENT_LIST_STACKING",
                                  "_NET_CLIENT_LIST",
                                  "_NET_WM_PID",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_DESKTOP",
                                  "_NET_SUPPORTING_WM_CHECK",
                                  "_NET_WM_NAME",
                                  "UTF8_STRING",
                                  "STRING",
                                  "WORDLARK_SELECTION",
                                  "INCR",
                                  "PRIMARY"};

} // namespace

bool names_application(const WmClass& wm_class, std::string_view name) {
    std::string wanted = lower(name);
    return !wanted.empty() && (lower(wm_class.class_name) == wanted || lower(wm_class.instance) == wanted);
}

ApplicationKeys keys_of(const WmClass& wm_class) {
    if (const auto* keys = find_application_keys(wm_class.class_name))
        return *keys;
    return application_keys(wm_class.instance);
}

std::optional<Desktop> Desktop::open() {
    // Nothing here needs the keyboard extension, and setting it up costs two round trips at each start;
    // the core keyboard mapping serves the key presses.
    XkbIgnoreExtension(True);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    XSetErrorHandler(ignore_x_errors);
    return Desktop(display);
}

Desktop::Desktop(Display* display) : m_display(display), m_root(DefaultRootWindow(display)) {
    static_assert(std::size(kAtomNames) == kKnownAtoms);
    if (!XInternAtoms(m_display, const_cast<char**>(kAtomNames), kKnownAtoms, False, m_atoms.data()))
        m_atoms.fill(None); // each is then asked for on its own
}

Desktop::Desktop(Desktop&& other) noexcept
    : m_display(std::exchange(other.m_display, nullptr)), m_root(other.m_root), m_atoms(other.m_atoms) {}

Desktop::~Desktop() {
    if (m_display)
        XCloseDisplay(m_display);
}

Atom Desktop::atom(const char* name) {
    for (std::size_t i = 0; i < kKnownAtoms; ++i)
        if (m_atoms[i] != None && std::strcmp(kAtomNames[i], name) == 0)
            return m_atoms[i];
    return XInternAtom(m_display, name, False);
}

std::vector<unsigned long> Desktop::cardinal_list(Window window, const char* property, Atom type) {
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(m_display, window, atom(property), 0, 1 << 20, False, type, &actual_type,
                           &actual_format, &count, &after, &raw) != Success)
        return {};
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (actual_format != 32 || !data)
        return {};
    auto* values = reinterpret_cast<unsigned long*>(data.get()); // format 32 arrives as longs
    return std::vector<unsigned long>(values, values + count);
}

std::optional<WmClass> Desktop::wm_class(Window window) {
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return std::nullopt;
    WmClass out{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return out;
}

std::vector<Window> Desktop::ancestry(Window window) {
    std::vector<Window> chain;
    // Bounded: a window tree is shallow, and a vanished window ends the walk.
    while (window != None && window != m_root && chain.size() < 64) {
        chain.push_back(window);
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            break;
        XFree(children);
        window = parent;
    }
    return chain;
}

std::optional<WmClass> Desktop::wm_class_upwards(Window window) {
    for (Window w : ancestry(window))
        if (auto found = wm_class(w))
            return found;
    return std::nullopt;
}

std::optional<unsigned long> Desktop::pid_upwards(Window window) {
    for (Window w : ancestry(window))
        if (auto pid = cardinal_list(w, "_NET_WM_PID", XA_CARDINAL); !pid.empty())
            return pid[0];
    return std::nullopt;
}

std::optional<Window> Desktop::active_window() {
    auto active = cardinal_list(m_root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active.empty() && active[0] != None)
        return active[0];
    // Without an EWMH window manager the focus tells the same.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == m_root)
        return std::nullopt;
    return focus;
}

std::vector<Window> Desktop::client_windows() {
    auto list = cardinal_list(m_root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    if (list.empty())
        list = cardinal_list(m_root, "_NET_CLIENT_LIST", XA_WINDOW);
    return std::vector<Window>(list.begin(), list.end());
}

std::optional<Window> Desktop::find_application_window(std::string_view name) {
    if (auto active = active_window()) {
        auto found = wm_class_upwards(*active);
        if (found && names_application(*found, name))
            return active;
    }
    auto windows = client_windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto found = wm_class(*it);
        if (found && names_application(*found, name))
            return *it;
    }
    return std::nullopt;
}

bool Desktop::belongs_to_application(Window window, std::string_view name) {
    if (auto found = wm_class_upwards(window))
        if (names_application(*found, name))
            return true;
    // Every window a client creates carries the client's resource base in its id.
    XID client_mask = ~static_cast<XID>(xcb_get_setup(XGetXCBConnection(m_display))->resource_id_mask);
    auto pid = pid_upwards(window);
    for (Window client : client_windows()) {
        auto found = wm_class(client);
        if (!found || !names_application(*found, name))
            continue;
        if ((client & client_mask) == (window & client_mask) || (pid && pid_upwards(client) == pid))
            return true;
    }
    return false;
}

std::string Desktop::utf8_property(Window window, const char* property) {
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(m_display, window, atom(property), 0, 1024, False, atom("UTF8_STRING"),
                           &actual_type, &actual_format, &count, &after, &raw) != Success)
        return {};
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (actual_format != 8 || !data)
        return {};
    return std::string(reinterpret_cast<const char*>(data.get()), count);
}

std::string Desktop::desktop_application() {
    Atom desktop_type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    for (Window window : client_windows()) {
        auto types = cardinal_list(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (std::find(types.begin(), types.end(), desktop_type) != types.end())
            if (auto found = wm_class(window); found && !found->class_name.empty())
                return found->class_name;
    }
    auto check = cardinal_list(m_root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check.empty() ? std::string() : utf8_property(check[0], "_NET_WM_NAME");
}

bool Desktop::activate(Window window, std::chrono::milliseconds wait) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager: the user asked for it, so no focus-stealing prevention
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display);
    auto until = Clock::now() + wait;
    for (;;) {
        auto active = active_window();
        if (active && *active == window)
            return true;
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Window Desktop::selection_owner(const char* selection) {
    return XGetSelectionOwner(m_display, atom(selection));
}

bool Desktop::wait_for_event(Window window, int type, XEvent& event, Clock::time_point until) {
    for (;;) {
        while (XPending(m_display)) {
            XNextEvent(m_display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

std::optional<std::string> Desktop::read_selection(const char* selection,
                                                   std::chrono::milliseconds deadline) {
    auto until = Clock::now() + deadline;
    Atom selection_atom = atom(selection);
    if (XGetSelectionOwner(m_display, selection_atom) == None)
        return std::nullopt;
    Window receiver = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(m_display, receiver, PropertyChangeMask);
    Atom property = atom("WORDLARK_SELECTION");
    Atom incr = atom("INCR");

    auto read_property = [&](Atom& type) -> std::optional<std::string> {
        std::string out;
        long offset = 0;
        for (;;) {
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* raw = nullptr;
            if (XGetWindowProperty(m_display, receiver, property, offset, 1 << 16, False, AnyPropertyType,
                                   &type, &format, &count, &after, &raw) != Success)
                return std::nullopt;
            std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
            std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
            if (data)
                out.append(reinterpret_cast<const char*>(data.get()), count * unit);
            if (after == 0)
                break;
            offset += static_cast<long>(count * static_cast<unsigned long>(format) / 32);
        }
        XDeleteProperty(m_display, receiver, property);
        return out;
    };

    std::optional<std::string> result;
    for (const char* target_name : {"UTF8_STRING", "STRING"}) {
        Atom target = atom(target_name);
        XConvertSelection(m_display, selection_atom, target, property, receiver, CurrentTime);
        XEvent event{};
        if (!wait_for_event(receiver, SelectionNotify, event, until))
            break;
        if (event.xselection.property == None)
            continue; // refused: try the next form
        Atom type = None;
        auto text = read_property(type);
        if (!text)
            break;
        if (type == incr) {
            // Large selections come in pieces, each announced by a new value of the property.
            std::string whole;
            bool complete = false;
            while (!complete) {
                XEvent piece{};
                if (!wait_for_event(receiver, PropertyNotify, piece, until))
                    break;
                if (piece.xproperty.atom != property || piece.xproperty.state != PropertyNewValue)
                    continue;
                Atom piece_type = None;
                auto chunk = read_property(piece_type);
                if (!chunk)
                    break;
                if (chunk->empty())
                    complete = true;
                else
                    whole += *chunk;
            }
            if (!complete)
                break;
            text = std::move(whole);
        }
        result = target == atom("STRING") ? latin1_to_utf8(*text) : std::move(*text);
        break;
    }
    XDestroyWindow(m_display, receiver);
    XFlush(m_display);
    return result;
}

bool Desktop::press_key(std::string_view key, bool control, bool shift) {
    auto code_point = single_code_point(key);
    if (!code_point)
        return false;
    // Latin-1 characters have keysyms equal to their code; the rest of Unicode sits at 0x01000000 + code.
    return press_keysym(*code_point < 0x100 ? *code_point : 0x01000000 + *code_point, control, shift);
}

bool Desktop::press_keys(std::string_view sequence) {
    std::vector<std::string_view> steps;
    for (std::size_t start = 0; start < sequence.size();) {
        std::size_t end = std::min(sequence.find(' ', start), sequence.size());
        if (end > start)
            steps.push_back(sequence.substr(start, end - start));
        start = end + 1;
    }
    for (std::string_view step : steps) {
        bool control = false, shift = false;
        for (bool more = true; more;) {
            more = false;
            for (auto [prefix, flag] :
                 {std::pair<std::string_view, bool*>{"ctrl+", &control}, {"shift+", &shift}})
                if (step.starts_with(prefix) && step.size() > prefix.size()) {
                    *flag = more = true;
                    step.remove_prefix(prefix.size());
                }
        }
        KeySym keysym = XStringToKeysym(std::string(step).c_str());
        if (keysym == NoSymbol || !press_keysym(keysym, control, shift))
            return false;
    }
    return !steps.empty();
}

bool Desktop::press_keysym(KeySym keysym, bool control, bool shift) {
    KeyCode keycode = XKeysymToKeycode(m_display, keysym);
    if (keycode == 0)
        return false;
    int per_code = 0;
    std::unique_ptr<KeySym, XFreeDeleter> syms(XGetKeyboardMapping(m_display, keycode, 1, &per_code));
    bool needs_shift = syms && per_code > 1 && syms.get()[0] != keysym && syms.get()[1] == keysym;

    // Modifiers still held from the hotkey would turn Control+C into something else.
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    if (XModifierKeymap* modifiers = XGetModifierMapping(m_display)) {
        for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) {
            KeyCode held = modifiers->modifiermap[i];
            if (held != 0 && (keys[held / 8] & (1 << (held % 8))))
                XTestFakeKeyEvent(m_display, held, False, CurrentTime);
        }
        XFreeModifiermap(modifiers);
    }

    std::vector<KeyCode> chord;
    if (control)
        chord.push_back(XKeysymToKeycode(m_display, XK_Control_L));
    if (shift || needs_shift)
        chord.push_back(XKeysymToKeycode(m_display, XK_Shift_L));
    chord.push_back(keycode);
    for (KeyCode code : chord)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto it = chord.rbegin(); it != chord.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    XSync(m_display, False);
    return true;
}

} // namespace wordlark::x11
