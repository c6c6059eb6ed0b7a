"""Key chords sent through XTest from the calling process, so that the moment of the press is known to
the bench: `xdotool key` would add its own start-up and a 6 ms sleep between the keys of a chord before
the last key goes down."""
import ctypes
import ctypes.util
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# The names xdotool accepts for the modifiers, as keysyms.
_KEYSYMS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}


class Keyboard:
    """One X connection that presses chords like "ctrl+shift+space"."""

    def __init__(self):
        self._display = _x11.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("no X display")

    def close(self):
        _x11.XCloseDisplay(self._display)

    def _keycode(self, name):
        code = _x11.XKeysymToKeycode(self._display, _x11.XStringToKeysym(_KEYSYMS.get(name, name).encode()))
        if not code:
            raise ValueError(f"no key for {name!r}")
        return code

    def press(self, chord):
        """Holds the modifiers, presses and releases the chord; returns the wall-clock time (ms) at which
        its last key went down."""
        codes = [self._keycode(name) for name in chord.split("+")]
        for code in codes[:-1]:
            _xtst.XTestFakeKeyEvent(self._display, code, True, 0)
        _x11.XSync(self._display, False)  # the modifiers are down before the key that makes the chord
        pressed = time.time() * 1000
        _xtst.XTestFakeKeyEvent(self._display, codes[-1], True, 0)
        _x11.XFlush(self._display)
        for code in reversed(codes):
            _xtst.XTestFakeKeyEvent(self._display, code, False, 0)
        _x11.XSync(self._display, False)
        return pressed
