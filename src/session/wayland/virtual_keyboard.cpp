#include "session/wayland/virtual_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>

#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace wordlark::wayland {

namespace {

std::uint32_t now_ms() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

struct VirtualKeyboard::State {
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    std::unique_ptr<Keymap> keymap;

    ~State() {
        if (keyboard)
            zwp_virtual_keyboard_v1_destroy(keyboard);
        if (manager)
            zwp_virtual_keyboard_manager_v1_destroy(manager);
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
    auto keymap = Keymap::of_seat(connection);
    if (!keymap)
        return keymap.error();
    state->keymap = std::move(*keymap);

    std::string shared = state->keymap->text();
    int fd = ::memfd_create("wordlark-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return make_error("cannot share the keymap");
    if (::write(fd, shared.c_str(), shared.size() + 1) != static_cast<ssize_t>(shared.size() + 1)) {
        ::close(fd);
        return make_error("cannot share the keymap");
    }
    state->keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(state->manager, connection.seat());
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

const std::string& VirtualKeyboard::keymap_origin() const { return m_state->keymap->origin(); }

Result<void> VirtualKeyboard::press(const std::vector<std::string>& modifiers, const std::string& key) {
    auto code = m_state->keymap->evdev_code(key);
    if (!code)
        return code.error();
    std::uint32_t mask = 0;
    for (const auto& name : modifiers) {
        auto bit = m_state->keymap->modifier_mask(name);
        if (!bit)
            return bit.error();
        mask |= *bit;
    }
    auto* keyboard = m_state->keyboard;
    zwp_virtual_keyboard_v1_modifiers(keyboard, mask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), *code, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), *code, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    return m_connection.roundtrip();
}

} // namespace wordlark::wayland
