#pragma once

#include <string>

namespace wordlark::wayland {

// Whether XDG_CURRENT_DESKTOP ("ubuntu:GNOME") names the desktop `name` ("GNOME").
bool current_desktop_is(const char* name);

// Whether a portal backend meant for this desktop (its .portal file's UseIn names one of
// XDG_CURRENT_DESKTOP's desktops) implements the portal interface `name` ("GlobalShortcuts").
// xdg-desktop-portal 1.16 lends a desktop the interfaces of any other backend installed, which then
// answer for a compositor they do not know: the program counts only on what the desktop itself offers.
bool desktop_portal_offers(const std::string& name);

} // namespace wordlark::wayland
