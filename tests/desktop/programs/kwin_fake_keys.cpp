// Types on a headless KWin through its fake-input protocol, as a person at the keyboard would: presses
// the modifiers' keys, presses and releases the key, lets go of the modifiers. The codes come from the
// seat's keymap. Prints {"pressed": KEY} or {"error": TEXT} (status 1).
//   usage: kwin_fake_keys [MODIFIER...] KEY     (MODIFIER: Control, Shift, Alt, Super)
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"
#include "session/wayland/keymap.h"
#include "session/wayland/wayland_connection.h"

using namespace wordlark;
using namespace wordlark::wayland;

namespace {

int fail(const std::string& message) {
    std::cout << nlohmann::json{{"error", message}}.dump() << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail("usage: kwin_fake_keys [MODIFIER...] KEY");
    auto connection = Connection::open();
    if (!connection)
        return fail(connection.error().message);
    auto* fake =
        static_cast<org_kde_kwin_fake_input*>((*connection)->bind(&org_kde_kwin_fake_input_interface, 4));
    if (!fake)
        return fail("KWin offers no fake input");
    auto keymap = Keymap::of_seat(**connection);
    if (!keymap)
        return fail(keymap.error().message);
    auto held = (*keymap)->modifier_codes(std::vector<std::string>(args.begin(), args.end() - 1));
    if (!held)
        return fail(held.error().message);
    auto code = (*keymap)->evdev_code(args.back());
    if (!code)
        return fail(code.error().message);
    org_kde_kwin_fake_input_authenticate(fake, "wordlark tests", "typing for a desktop test");
    for (auto modifier : *held)
        org_kde_kwin_fake_input_keyboard_key(fake, modifier, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(fake, *code, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(fake, *code, WL_KEYBOARD_KEY_STATE_RELEASED);
    for (auto it = held->rbegin(); it != held->rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(fake, *it, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (auto answered = (*connection)->roundtrip(); !answered)
        return fail(answered.error().message);
    org_kde_kwin_fake_input_destroy(fake);
    std::cout << nlohmann::json{{"pressed", args.back()}}.dump() << std::endl;
    return 0;
}
