#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include "session/x11/x11_session.h"

namespace wordlark {

namespace {

// Reading another program's selection needs nothing special on X11; sending it keys needs XTest, which
// the stand-ins use. So "trusted" means the display offers XTest. The question comes from worker threads,
// so it goes over a short connection of its own (xcb, unlike Xlib, needs no thread set-up for that).
class XTestAccessibility : public Accessibility {
  public:
    bool AXIsProcessTrusted() override {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                xcb_disconnect);
        if (xcb_connection_has_error(connection.get()))
            return false;
        static constexpr char kName[] = "XTEST";
        auto cookie = xcb_query_extension(connection.get(), std::strlen(kName), kName);
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(connection.get(), cookie, nullptr), std::free);
        return reply && reply->present;
    }
};

} // namespace

std::shared_ptr<Accessibility> make_xtest_accessibility() { return std::make_shared<XTestAccessibility>(); }

} // namespace wordlark
