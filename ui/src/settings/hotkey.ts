export const hotkeyPresets = [
  { label: "Cmd/Ctrl + Shift + T", value: "CommandOrControl+Shift+T" },
  { label: "Cmd/Ctrl + Shift + A", value: "CommandOrControl+Shift+A" },
  { label: "Cmd/Ctrl + Shift + Space", value: "CommandOrControl+Shift+Space" },
  { label: "Cmd/Ctrl + Alt + Space", value: "CommandOrControl+Alt+Space" },
  { label: "Cmd/Ctrl + Shift + E", value: "CommandOrControl+Shift+E" },
];

export function isPresetHotkey(hotkey: string): boolean {
  return hotkeyPresets.some((p) => p.value === hotkey);
}

export const missingModifierNotice =
  "⚠️ Hotkey must include at least one modifier (Cmd/Ctrl, Shift, or Alt)";
export const conflictNotice =
  "⚠️ This hotkey may conflict with system shortcuts";

const conflictingPieces = [
  "CommandOrControl+Q",
  "CommandOrControl+W",
  "CommandOrControl+Tab",
];

export interface KeyPress {
  key: string;
  code?: string;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export type RecordOutcome =
  | { kind: "modifier-only" }
  | { kind: "no-modifier" }
  | { kind: "recorded"; hotkey: string; notice: string };

// Modifier keys pressed alone are waited past; the last four have no name in
// the accelerator grammar and would make a combination that cannot be registered.
const modifierKeys = new Set([
  "Meta",
  "Control",
  "Shift",
  "Alt",
  "AltGraph",
  "OS",
  "Super",
  "Hyper",
]);

// Key values whose name in the accelerator grammar differs.
const grammarNames: Record<string, string> = {
  " ": "Space",
  Spacebar: "Space",
  ArrowUp: "Up",
  ArrowDown: "Down",
  ArrowLeft: "Left",
  ArrowRight: "Right",
  Esc: "Escape",
  "+": "Plus",
};

const punctuationCodes: Record<string, string> = {
  Minus: "-",
  Equal: "=",
  BracketLeft: "[",
  BracketRight: "]",
  Backslash: "\\",
  Semicolon: ";",
  Quote: "'",
  Backquote: "`",
  Comma: ",",
  Period: ".",
  Slash: "/",
};

// The physical key's name, for values the grammar cannot name: a character
// typed through a dead key, another layout, or a modifier that changes it.
function nameFromCode(code: string | undefined): string | null {
  if (!code) return null;
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1];
  const digit = /^(?:Digit|Numpad)([0-9])$/.exec(code);
  if (digit) return digit[1];
  return punctuationCodes[code] ?? null;
}

export function keyName(key: string, code?: string): string {
  if (key in grammarNames) return grammarNames[key];
  if ([...key].length === 1) {
    if (/^[\x21-\x7e]$/.test(key)) return key.toUpperCase();
    return nameFromCode(code) ?? key.toUpperCase();
  }
  if (key === "Dead" || key === "Unidentified" || key === "Process") {
    return nameFromCode(code) ?? key;
  }
  return key;
}

export function recordKeyPress(press: KeyPress): RecordOutcome {
  const parts: string[] = [];
  if (press.metaKey || press.ctrlKey) parts.push("CommandOrControl");
  if (press.shiftKey) parts.push("Shift");
  if (press.altKey) parts.push("Alt");
  if (modifierKeys.has(press.key)) return { kind: "modifier-only" };
  if (parts.length === 0) return { kind: "no-modifier" };
  parts.push(keyName(press.key, press.code));
  const hotkey = parts.join("+");
  const notice = conflictingPieces.some((p) => hotkey.includes(p))
    ? conflictNotice
    : "";
  return { kind: "recorded", hotkey, notice };
}

export function displayHotkey(hotkey: string): string {
  return hotkey
    .replace("CommandOrControl", "⌘/Ctrl")
    .replace("Shift", "⇧")
    .replace("Alt", "⌥")
    .split("+")
    .join(" + ");
}
