// open for an X11 desktop. Usage: open -a NAME (activates NAME's top window) | open URL (http and https).
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "output_lines.h"
#include "session/x11/desktop.h"

using namespace std::chrono_literals;

namespace {

using sysevents::fail;

int activate_application(const std::string& name) {
    auto desktop = wordlark::x11::Desktop::open();
    if (!desktop)
        return fail("Unable to find application named '" + name + "': no display");
    // The window highest in the stacking order is the one the user used last: the text came from there.
    auto window = desktop->find_application_window(name);
    if (!window)
        return fail("Unable to find application named '" + name + "'");
    if (!desktop->activate(*window, 1000ms))
        return fail("Unable to activate application named '" + name + "'");
    return 0;
}

bool is_web_address(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    for (auto& c : scheme)
        c = static_cast<char>(g_ascii_tolower(c));
    return scheme == "http" || scheme == "https";
}

int open_url(const std::string& url) {
    if (!is_web_address(url))
        return fail("No application knows how to open URL " + url + ".");
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        return fail("The application cannot be opened for URL " + url + ": " + message);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "-a")
        return activate_application(argv[2]);
    if (argc == 2 && argv[1][0] != '-')
        return open_url(argv[1]);
    return fail("Usage: open -a APPLICATION | open URL");
}
