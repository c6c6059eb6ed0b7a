#include "session/wayland/virtual_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace wordlark::wayland {

namespace {

constexpr std::uint32_t kEvdevOffset = 8; // XKB key codes are evdev codes plus 8

struct SeatKeymap {
    std::optional<std::string> text;
};

void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* keymap = static_cast<SeatKeymap*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            keymap->text = std::string(static_cast<const char*>(mapped), strnlen(static_cast<const char*>(mapped), size));
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
}

void on_enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void on_leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void on_key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void on_modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {&on_keymap, &on_enter,     &on_leave,
                                                &on_key,    &on_modifiers, &on_repeat_info};

// The keymap the compositor gives its clients for the seat's keyboard, if the seat has one.
std::optional<std::string> seat_keymap(Connection& connection) {
    if (!(connection.seat_capabilities() & WL_SEAT_CAPABILITY_KEYBOARD))
        return std::nullopt;
    SeatKeymap keymap;
    wl_keyboard* keyboard = wl_seat_get_keyboard(connection.seat());
    wl_keyboard_add_listener(keyboard, &kKeyboardListener, &keymap);
    (void)connection.dispatch_until([&] { return keymap.text.has_value(); }, std::chrono::milliseconds(1000));
    wl_keyboard_release(keyboard);
    return keymap.text;
}

std::uint32_t now_ms() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

struct VirtualKeyboard::State {
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    std::string origin;

    ~State() {
        if (keyboard)
            zwp_virtual_keyboard_v1_destroy(keyboard);
        if (manager)
            zwp_virtual_keyboard_manager_v1_destroy(manager);
        if (keymap)
            xkb_keymap_unref(keymap);
        if (context)
            xkb_context_unref(context);
    }

    // The first key whose first level in the first layout gives `keysym`.
    std::optional<xkb_keycode_t> key_of(xkb_keysym_t keysym) const {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
            const xkb_keysym_t* syms = nullptr;
            int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == keysym)
                    return code;
        }
        return std::nullopt;
    }
};

Result<std::unique_ptr<VirtualKeyboard>> VirtualKeyboard::create(Connection& connection) {
    auto state = std::make_unique<State>();
    state->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!state->manager)
        return make_error("the compositor offers no virtual keyboard");
    if (!connection.seat())
        return make_error("the compositor has no seat");
    state->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!state->context)
        return make_error("cannot start xkbcommon");

    auto text = seat_keymap(connection);
    if (text) {
        state->keymap = xkb_keymap_new_from_string(state->context, text->c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
        state->origin = "the seat's keyboard";
    }
    if (!state->keymap) {
        // No keyboard on the seat: the keymap XKB's defaults (XKB_DEFAULT_LAYOUT and the like) describe.
        state->keymap = xkb_keymap_new_from_names(state->context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
        state->origin = "the XKB defaults";
    }
    if (!state->keymap)
        return make_error("no keymap to type with");

    char* keymap_text = xkb_keymap_get_as_string(state->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!keymap_text)
        return make_error("cannot write the keymap out");
    std::string shared(keymap_text);
    std::free(keymap_text);
    int fd = ::memfd_create("wordlark-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return make_error("cannot share the keymap");
    bool written = ::write(fd, shared.c_str(), shared.size() + 1) == static_cast<ssize_t>(shared.size() + 1);
    if (!written) {
        ::close(fd);
        return make_error("cannot share the keymap");
    }
    state->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(state->manager, connection.seat());
    zwp_virtual_keyboard_v1_keymap(state->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(shared.size() + 1));
    ::close(fd);
    if (auto answered = connection.roundtrip(); !answered)
        return answered.error();
    return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(connection, std::move(state)));
}

VirtualKeyboard::VirtualKeyboard(Connection& connection, std::unique_ptr<State> state)
    : m_connection(connection), m_state(std::move(state)) {}

VirtualKeyboard::~VirtualKeyboard() {
    m_state.reset();
    (void)m_connection.flush(); // dropped: the objects go with the connection anyway
}

const std::string& VirtualKeyboard::keymap_origin() const { return m_state->origin; }

Result<void> VirtualKeyboard::press(const std::vector<std::string>& modifiers, const std::string& key) {
    xkb_keysym_t keysym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        return make_error("no key is named \"" + key + "\"");
    auto code = m_state->key_of(keysym);
    if (!code)
        return make_error("the keymap has no key for \"" + key + "\"");
    std::uint32_t mask = 0;
    for (const auto& name : modifiers) {
        xkb_mod_index_t index = xkb_keymap_mod_get_index(m_state->keymap, name == "Alt" ? "Mod1" : name == "Super" ? "Mod4" : name.c_str());
        if (index == XKB_MOD_INVALID)
            return make_error("the keymap has no modifier \"" + name + "\"");
        mask |= 1u << index;
    }
    auto* keyboard = m_state->keyboard;
    std::uint32_t evdev = *code - kEvdevOffset;
    zwp_virtual_keyboard_v1_modifiers(keyboard, mask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), evdev, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), evdev, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    return m_connection.roundtrip();
}

} // namespace wordlark::wayland
