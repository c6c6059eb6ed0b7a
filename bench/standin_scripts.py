"""The System Events scripts the program hands the osascript stand-in on the hotkey road, as it writes them."""

FRONTMOST = 'tell application "System Events" to get name of first application process whose frontmost is true'


def selected_text(process):
    return "\n".join([
        'tell application "System Events"', f'tell process "{process}"', "try", "set el to focused UI element",
        'set selText to value of attribute "AXSelectedText" of el', "return selText", "on error", 'return ""',
        "end try", "end tell", "end tell"])


def command_key(process, key):
    return "\n".join(['tell application "System Events"', f'tell process "{process}"',
                      f'keystroke "{key}" using command down', "end tell", "end tell"])
