export const ACCESSIBILITY_DENIED = "__accessibility_denied__";
export const ACCESSIBILITY_GRANTED = "__accessibility_granted__";
export const ACCESS_DENIED = "__access_denied__";

export const SETTINGS_MESSAGE = "Settings not loaded. Please try again!";

export const AUTOMATION_MESSAGE = [
  "⚠️ Automation Permission Required",
  "",
  "Wordlark needs Automation access to detect the active app.",
  "",
  "To fix this:",
  "1. Open System Settings → Privacy & Security → Automation",
  "2. Enable Wordlark → System Events",
  "3. Re-press the hotkey",
].join("\n");

export const NO_TEXT_MESSAGE = [
  "⚠️ No text was captured!",
  "",
  "Please:",
  "1. Select/highlight text first",
  "2. Keep it selected",
  "3. Press the hotkey again",
  "",
  "Note: On macOS, grant Accessibility permissions in System Settings → Privacy & Security.",
].join("\n");

export const EXTRACT_FAILED_MESSAGE = "Failed to extract links";
