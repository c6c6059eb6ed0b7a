"""Frames of a window as the X server holds them, taken as fast as the server gives them, and the two
looks the reveal tests ask about: mostly black, and holding what an earlier frame showed. Also what the
screen shows in a rectangle, and whether a compositing manager runs."""
import ctypes
import functools
import subprocess
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Attributes)]
_display = _x11.XOpenDisplay(None)
IS_VIEWABLE = 2
STEP = 4  # the looks are judged on every fourth pixel of every fourth row


_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XGetSelectionOwner.restype = ctypes.c_ulong


def compositor_running():
    """True while a compositing manager owns the screen's compositing selection."""
    return _x11.XGetSelectionOwner(_display, _x11.XInternAtom(_display, b"_NET_WM_CM_S0", 0)) != 0


def screen_area(x, y, width, height):
    """What the screen shows in that rectangle, as one frame."""
    return Frame(Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y, width, height))


def viewable(window):
    attributes = _Attributes()
    return bool(_x11.XGetWindowAttributes(_display, window, ctypes.byref(attributes))) and \
        attributes.map_state == IS_VIEWABLE


class Frame:
    def __init__(self, pixbuf):
        self.pixbuf = pixbuf

    @functools.cached_property
    def samples(self):
        pixbuf = self.pixbuf
        data, channels, stride = pixbuf.get_pixels(), pixbuf.get_n_channels(), pixbuf.get_rowstride()
        return [tuple(data[y * stride + x * channels:y * stride + x * channels + 3])
                for y in range(0, pixbuf.get_height(), STEP) for x in range(0, pixbuf.get_width(), STEP)]

    def pixel(self, x, y):
        pixbuf = self.pixbuf
        at = y * pixbuf.get_rowstride() + x * pixbuf.get_n_channels()
        return tuple(pixbuf.get_pixels()[at:at + 3])

    def save(self, path):
        self.pixbuf.savev(path, "png", [], [])

    def mostly_black(self):
        return sum(1 for p in self.samples if max(p) < 30) > len(self.samples) // 2

    def holds_ink_of(self, earlier, final):
        """True when most places that were text in `earlier` and are background in `final` show that
        text again: a frame of the earlier content, not of the new one or of a fade towards it."""
        if len(self.samples) != len(earlier.samples) or len(self.samples) != len(final.samples):
            return False
        places = [i for i, (e, f) in enumerate(zip(earlier.samples, final.samples))
                  if max(e) < 110 and min(f) > 200]
        if not places:
            return False
        close = sum(1 for i in places if max(abs(a - b) for a, b in zip(self.samples[i], earlier.samples[i])) < 40)
        return close * 2 > len(places)


def ink_left_of(frame, earlier):
    """The share of the places that were text in `earlier` that show that text still in `frame`."""
    places = [i for i, e in enumerate(earlier.samples) if max(e) < 110]
    if not places or len(frame.samples) != len(earlier.samples):
        return 0.0
    same = sum(1 for i in places if max(abs(a - b) for a, b in zip(frame.samples[i], earlier.samples[i])) < 40)
    return same / len(places)


def grab(window):
    """A frame of the window, or None while it is not mapped."""
    if not viewable(window):
        return None
    foreign = GdkX11.X11Window.foreign_new_for_display(Gdk.Display.get_default(), window)
    if foreign is None:
        return None
    pixbuf = Gdk.pixbuf_get_from_window(foreign, 0, 0, foreign.get_width(), foreign.get_height())
    return Frame(pixbuf) if pixbuf is not None else None


def save_shown_window(name, path):
    """Saves what the X server holds of the mapped window whose name matches `name`: the frame as drawn,
    not as the page would render it again."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                           text=True, timeout=10).stdout.split()
    frame = grab(int(found[0])) if found else None
    if frame is None:
        raise RuntimeError(f"no mapped window named {name!r} to save")
    frame.save(path)


def frames_for(window, seconds, interval=0.01):
    """Every frame of the window while it is mapped during the next `seconds`, about one per `interval`."""
    frames = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        frame = grab(window)
        if frame is not None:
            frames.append(frame)
        time.sleep(interval)
    return frames
