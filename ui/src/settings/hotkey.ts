import hotkeyKeys from "../../../config/hotkey_keys.json";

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

export const unusableKeyNotice = "⚠️ This key cannot be part of a hotkey";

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
  | { kind: "refused"; notice: string }
  | { kind: "recorded"; hotkey: string; notice: string };

// Keys are named by their place on the keyboard (KeyboardEvent.code), so
// Shift+1 is "Shift+1", not the "!" it types. The names come from the table
// the back end's accelerator parser is built from; a key without a name there
// (Caps Lock, keys of other keyboards) cannot be registered and is refused.
const keyNames: ReadonlyMap<string, string> = new Map(
  hotkeyKeys.keys.map((k) => [k.code, k.name]),
);

export function keyName(code: string | undefined): string | null {
  return (code && keyNames.get(code)) || null;
}

// Modifier keys pressed alone are waited past, whatever the layout makes of
// them (AltGraph, ISO level shifts, Hyper).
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
const modifierCode = /^(Shift|Control|Alt|Meta|OS)(Left|Right)$/;

export function recordKeyPress(press: KeyPress): RecordOutcome {
  const parts: string[] = [];
  if (press.metaKey || press.ctrlKey) parts.push("CommandOrControl");
  if (press.shiftKey) parts.push("Shift");
  if (press.altKey) parts.push("Alt");
  if (modifierKeys.has(press.key) || modifierCode.test(press.code ?? "")) {
    return { kind: "modifier-only" };
  }
  if (parts.length === 0) {
    return { kind: "refused", notice: missingModifierNotice };
  }
  const name = keyName(press.code);
  if (!name) return { kind: "refused", notice: unusableKeyNotice };
  parts.push(name);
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
