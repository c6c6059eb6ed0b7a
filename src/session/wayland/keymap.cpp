#include "session/wayland/keymap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace wordlark::wayland {

namespace {

constexpr std::uint32_t kEvdevOffset = 8; // XKB key codes are evdev codes plus 8

void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* text = static_cast<std::optional<std::string>*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            const char* chars = static_cast<const char*>(mapped);
            *text = std::string(chars, strnlen(chars, size));
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
}

void on_enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void on_leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void on_key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void on_modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                  std::uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {&on_keymap, &on_enter,     &on_leave,
                                                &on_key,    &on_modifiers, &on_repeat_info};

std::optional<std::string> seat_keymap(Connection& connection) {
    if (!(connection.seat_capabilities() & WL_SEAT_CAPABILITY_KEYBOARD))
        return std::nullopt;
    std::optional<std::string> text;
    wl_keyboard* keyboard = wl_seat_get_keyboard(connection.seat());
    wl_keyboard_add_listener(keyboard, &kKeyboardListener, &text);
    (void)connection.dispatch_until([&] { return text.has_value(); }, std::chrono::milliseconds(1000));
    wl_keyboard_release(keyboard);
    return text;
}

const char* xkb_modifier_name(const std::string& modifier) {
    if (modifier == "Alt")
        return XKB_MOD_NAME_ALT;
    if (modifier == "Super")
        return XKB_MOD_NAME_LOGO;
    if (modifier == "Control")
        return XKB_MOD_NAME_CTRL;
    if (modifier == "Shift")
        return XKB_MOD_NAME_SHIFT;
    return modifier.c_str();
}

} // namespace

std::string keysym_name(const std::string& key) {
    xkb_keysym_t keysym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    char name[64];
    if (keysym != XKB_KEY_NoSymbol && xkb_keysym_get_name(keysym, name, sizeof name) > 0)
        return name;
    return key;
}

Result<std::unique_ptr<Keymap>> Keymap::of_seat(Connection& connection) {
    std::unique_ptr<Keymap> keymap(new Keymap);
    keymap->m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!keymap->m_context)
        return make_error("cannot start xkbcommon");
    if (auto text = seat_keymap(connection)) {
        keymap->m_keymap = xkb_keymap_new_from_string(keymap->m_context, text->c_str(),
                                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        keymap->m_origin = "the seat's keyboard";
    }
    if (!keymap->m_keymap) {
        keymap->m_keymap = xkb_keymap_new_from_names(keymap->m_context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
        keymap->m_origin = "the XKB defaults";
    }
    if (!keymap->m_keymap)
        return make_error("no keymap to type with");
    return keymap;
}

Keymap::~Keymap() {
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
}

Result<std::uint32_t> Keymap::evdev_code(const std::string& key) const {
    xkb_keysym_t keysym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        return make_error("no key is named \"" + key + "\"");
    for (xkb_keycode_t code = xkb_keymap_min_keycode(m_keymap); code <= xkb_keymap_max_keycode(m_keymap);
         ++code) {
        const xkb_keysym_t* syms = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(m_keymap, code, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == keysym)
                return code - kEvdevOffset;
    }
    return make_error("the keymap has no key for \"" + key + "\"");
}

Result<std::uint32_t> Keymap::modifier_mask(const std::string& modifier) const {
    xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, xkb_modifier_name(modifier));
    if (index == XKB_MOD_INVALID)
        return make_error("the keymap has no modifier \"" + modifier + "\"");
    return 1u << index;
}

Result<std::uint32_t> Keymap::modifier_code(const std::string& modifier) const {
    if (modifier == "Control")
        return evdev_code("Control_L");
    if (modifier == "Shift")
        return evdev_code("Shift_L");
    if (modifier == "Alt")
        return evdev_code("Alt_L");
    if (modifier == "Super")
        return evdev_code("Super_L");
    return make_error("no modifier \"" + modifier + "\"");
}

Result<std::vector<std::uint32_t>> Keymap::modifier_codes(const std::vector<std::string>& modifiers) const {
    std::vector<std::uint32_t> codes;
    for (const auto& name : modifiers) {
        auto code = modifier_code(name);
        if (!code)
            return code.error();
        codes.push_back(*code);
    }
    return codes;
}

std::string Keymap::text() const {
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

} // namespace wordlark::wayland
