#include "session/wayland/key_typer.h"

#include "session/wayland/keymap.h"
#include "session/wayland/portal_remote_desktop.h"
#include "session/wayland/virtual_keyboard.h"

namespace wordlark::wayland {

namespace {

class VirtualKeyboardTyper : public KeyTyper {
  public:
    explicit VirtualKeyboardTyper(std::unique_ptr<VirtualKeyboard> keyboard)
        : m_keyboard(std::move(keyboard)) {}
    Result<void> press(const std::vector<std::string>& modifiers, const std::string& key) override {
        return m_keyboard->press(modifiers, key);
    }
    std::string way() const override { return "virtual keyboard, keymap of " + m_keyboard->keymap_origin(); }

  private:
    std::unique_ptr<VirtualKeyboard> m_keyboard;
};

class RemoteDesktopTyper : public KeyTyper {
  public:
    RemoteDesktopTyper(std::unique_ptr<Keymap> keymap, std::unique_ptr<PortalRemoteDesktop> portal)
        : m_keymap(std::move(keymap)), m_portal(std::move(portal)) {}

    Result<void> press(const std::vector<std::string>& modifiers, const std::string& key) override {
        auto held = m_keymap->modifier_codes(modifiers);
        if (!held)
            return held.error();
        auto code = m_keymap->evdev_code(key);
        if (!code)
            return code.error();
        return m_portal->press(*held, *code);
    }
    std::string way() const override { return "the portal's RemoteDesktop, keymap of " + m_keymap->origin(); }

  private:
    std::unique_ptr<Keymap> m_keymap;
    std::unique_ptr<PortalRemoteDesktop> m_portal;
};

} // namespace

Result<std::unique_ptr<KeyTyper>> open_key_typer(Connection& connection) {
    auto keyboard = VirtualKeyboard::create(connection);
    if (keyboard)
        return std::unique_ptr<KeyTyper>(std::make_unique<VirtualKeyboardTyper>(std::move(*keyboard)));
    auto portal = PortalRemoteDesktop::create();
    if (!portal)
        return make_error(keyboard.error().message + ", and " + portal.error().message);
    auto keymap = Keymap::of_seat(connection);
    if (!keymap)
        return keymap.error();
    return std::unique_ptr<KeyTyper>(
        std::make_unique<RemoteDesktopTyper>(std::move(*keymap), std::move(*portal)));
}

} // namespace wordlark::wayland
