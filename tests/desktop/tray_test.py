#!/usr/bin/python3
"""The StatusNotifierItem tray as a desktop's watcher and host see it: it registers whenever a watcher is
there (also one that comes late or comes back), shows its tooltip and icon, exports its menu over
com.canonical.dbusmenu, and turns Activate and menu clicks into the program's handlers."""
from gi.repository import Gio, GLib

from desk_support import Watcher, call, check, probe, pump

def labels_of(layout):
    _, _, children = layout
    return [(child[1].get("type", ""), child[1].get("label", ""), child[0]) for child in children]


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    # No watcher at start: the program still runs and waits for one.
    app = probe("tray")
    pixel = app.line()
    check(pixel is not None and pixel.startswith("pixel "), "the probe reports a pixel, got %r" % pixel)
    app.expect("ready")
    item_name = "org.kde.StatusNotifierItem-%d-1" % app.process.pid
    pump(lambda: call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameHasOwner", GLib.Variant("(s)", (item_name,)), "(b)")[0],
         "the item owns " + item_name)

    watcher = Watcher(bus)
    watcher.start()
    pump(lambda: len(watcher.registered) == 1, "a late watcher gets the item")
    check(watcher.registered[0][1] == item_name, "registered as %r" % (watcher.registered[0],))

    props = call(bus, item_name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll",
                 GLib.Variant("(s)", ("org.kde.StatusNotifierItem",)), "(a{sv})")[0]
    check(props["ToolTip"][2] == "Wordlark - AI Text Enhancement", "tooltip %r" % (props["ToolTip"],))
    check(props["Title"] == "Wordlark", "title %r" % props["Title"])
    check(props["Status"] == "Active", "status %r" % props["Status"])
    check(props["Category"] == "ApplicationStatus", "category %r" % props["Category"])
    check(props["ItemIsMenu"] is False, "ItemIsMenu %r" % props["ItemIsMenu"])
    check(props["Menu"] == "/MenuBar", "menu path %r" % props["Menu"])
    pixmaps = props["IconPixmap"]
    check(len(pixmaps) == 1 and pixmaps[0][0] == 32 and pixmaps[0][1] == 32 and len(pixmaps[0][2]) == 4096,
          "one 32 x 32 pixmap")
    index, r, g, b, a = (int(v) for v in pixel.split()[1:])
    check(len({r, g, b, a}) == 4, "the probe picked a pixel whose channels differ: %r" % pixel)
    at = index * 4
    argb = tuple(pixmaps[0][2][at:at + 4])
    check(argb == (a, r, g, b), "the pixel is ARGB %r, wanted %r" % (argb, (a, r, g, b)))

    revision, layout = call(bus, item_name, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                            GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    entries = labels_of(layout)
    wanted = [("", "\u2728 Wordlark Selection"), ("separator", ""), ("", "Open Settings"),
              ("", "Check for Updates..."), ("separator", ""), ("", "Quit Wordlark")]
    check([(kind, label) for kind, label, _ in entries] == wanted, "menu %r" % entries)
    ids = {label: item_id for _, label, item_id in entries if label}

    def item(method, *args):
        call(bus, item_name, "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
             GLib.Variant("(ii)", args), None)

    def click(label):
        call(bus, item_name, "/MenuBar", "com.canonical.dbusmenu", "Event",
             GLib.Variant("(isvu)", (ids[label], "clicked", GLib.Variant("i", 0), 0)), None)

    item("Activate", 10, 10)
    app.expect("icon Click Left Up", "Activate is the left click")
    item("SecondaryActivate", 10, 10)
    app.expect("icon Click Middle Up", "SecondaryActivate")
    for label, item_id in [("\u2728 Wordlark Selection", "process_text"), ("Open Settings", "open_settings"),
                           ("Check for Updates...", "check_updates")]:
        click(label)
        app.expect("menu " + item_id, label)

    # The watcher goes away and comes back (a desktop panel restarting): the item registers again.
    watcher.stop()
    watcher.start()
    pump(lambda: len(watcher.registered) == 2, "the returning watcher gets the item again")
    check(watcher.registered[1][1] == item_name, "registered again as %r" % (watcher.registered[1],))

    click("Quit Wordlark")
    app.expect("loop ended", "the quit item ends the loop")
    check(app.close() == 0, "the probe ends cleanly")
    print("PASS")


main()
