#pragma once

#include <gio/gio.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "base/result.h"

namespace wordlark::wayland {

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// A fresh handle token, unique in this process.
std::string portal_token();

// Calls a method of the desktop portal whose answer comes later, as the Response of a Request object,
// and waits for it with a main context of its own (so any thread may call). `parameters` (floating is
// fine) must carry `token` as the handle_token of its options. The results on success; an Error when
// the call fails, the user declines, or no answer comes within `timeout`.
Result<VariantPtr> call_portal(GDBusConnection* bus, const char* interface, const char* method,
                               GVariant* parameters, const std::string& token,
                               std::chrono::milliseconds timeout);

// Makes a session of `interface` (CreateSession) named by `session_token`, with the further `options`;
// the session's object path.
Result<std::string> create_portal_session(GDBusConnection* bus, const char* interface,
                                          const char* session_token,
                                          std::initializer_list<std::pair<const char*, GVariant*>> options,
                                          std::chrono::milliseconds timeout);

// A property of a portal interface: its "version" (0 when the portal lacks the interface), or another
// number such as RemoteDesktop's "AvailableDeviceTypes" (0 when missing).
std::uint32_t portal_version(GDBusConnection* bus, const char* interface, const char* property = "version");

// Options for a portal call that answers through a Request: `token` as handle_token, and `more`.
GVariant* portal_options(const std::string& token,
                         std::initializer_list<std::pair<const char*, GVariant*>> more);

} // namespace wordlark::wayland
