#!/usr/bin/python3
"""xdg-desktop-portal 1.16 lends GNOME the GlobalShortcuts of KDE's backend when both are installed (the
rig pins GNOME's alone; this test adds KDE's before the portal starts): the portal then offers the
interface, and the road still counts on no global key, since GNOME's own backend has none."""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from wayland_desk import portal_property, probe  # noqa: E402


def main():
    shutil.copy("/usr/share/xdg-desktop-portal/portals/kde.portal", os.environ["XDG_DESKTOP_PORTAL_DIR"])
    check("the portal lends GNOME KDE's GlobalShortcuts",
          portal_property("org.freedesktop.portal.GlobalShortcuts"), 1)
    check("the road counts on no global key", probe("abilities").get("global_shortcuts"), False)
    check("it still types through GNOME's RemoteDesktop", probe("abilities").get("types_keys"), True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
