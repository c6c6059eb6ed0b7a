import { describe, expect, it } from "vitest";
import hotkeyKeys from "../../../config/hotkey_keys.json";
import {
  conflictNotice,
  displayHotkey,
  keyName,
  missingModifierNotice,
  recordKeyPress,
  unusableKeyNotice,
  type KeyPress,
} from "./hotkey";

const press = (key: string, mods: string = "", code?: string): KeyPress => ({
  key,
  code,
  metaKey: mods.includes("meta"),
  ctrlKey: mods.includes("ctrl"),
  shiftKey: mods.includes("shift"),
  altKey: mods.includes("alt"),
});

describe("recordKeyPress", () => {
  it.each([
    // [what, press, outcome]
    [
      "Shift alone is waited past",
      press("Shift", "shift", "ShiftLeft"),
      { kind: "modifier-only" },
    ],
    [
      "Meta with Shift held is waited past",
      press("Meta", "meta shift", "MetaLeft"),
      { kind: "modifier-only" },
    ],
    [
      "Control alone is waited past",
      press("Control", "ctrl", "ControlRight"),
      { kind: "modifier-only" },
    ],
    [
      "Alt alone is waited past",
      press("Alt", "alt", "AltLeft"),
      { kind: "modifier-only" },
    ],
    [
      "AltGraph alone is waited past",
      press("AltGraph", "shift", "AltRight"),
      { kind: "modifier-only" },
    ],
    [
      "K without a modifier is refused",
      press("k", "", "KeyK"),
      { kind: "refused", notice: missingModifierNotice },
    ],
    [
      "Escape without a modifier is refused",
      press("Escape", "", "Escape"),
      { kind: "refused", notice: missingModifierNotice },
    ],
    [
      "Caps Lock has no name a hotkey can use",
      press("CapsLock", "ctrl", "CapsLock"),
      { kind: "refused", notice: unusableKeyNotice },
    ],
    [
      "nor has a key of another keyboard",
      press("<", "ctrl", "IntlBackslash"),
      { kind: "refused", notice: unusableKeyNotice },
    ],
    [
      "nor a key without a code",
      press("k", "ctrl"),
      { kind: "refused", notice: unusableKeyNotice },
    ],
    [
      "Cmd+Shift+K",
      press("K", "meta shift", "KeyK"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+K", notice: "" },
    ],
    [
      "Ctrl and Cmd give one CommandOrControl",
      press("j", "meta ctrl", "KeyJ"),
      { kind: "recorded", hotkey: "CommandOrControl+J", notice: "" },
    ],
    [
      "modifier order is fixed",
      press("x", "alt shift ctrl", "KeyX"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Alt+X", notice: "" },
    ],
    [
      "Alt alone as modifier",
      press("F5", "alt", "F5"),
      { kind: "recorded", hotkey: "Alt+F5", notice: "" },
    ],
    [
      "Shift+1 is the key 1, not the ! it types",
      press("!", "ctrl shift", "Digit1"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+1", notice: "" },
    ],
    [
      "Shift+minus is Minus",
      press("_", "ctrl shift", "Minus"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Minus", notice: "" },
    ],
    [
      "a letter is named by its place whatever the layout types there",
      press("z", "ctrl", "KeyY"),
      { kind: "recorded", hotkey: "CommandOrControl+Y", notice: "" },
    ],
    [
      "a dead key is named by its place",
      press("Dead", "alt", "BracketLeft"),
      { kind: "recorded", hotkey: "Alt+BracketLeft", notice: "" },
    ],
    [
      "Cmd+Q warns",
      press("q", "meta", "KeyQ"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+Q",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+W warns",
      press("w", "ctrl", "KeyW"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+W",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+Tab warns",
      press("Tab", "meta", "Tab"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+Tab",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+Shift+Q does not warn",
      press("Q", "meta shift", "KeyQ"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Q", notice: "" },
    ],
    [
      "Cmd+Shift+Tab does not warn",
      press("Tab", "meta shift", "Tab"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Tab", notice: "" },
    ],
    [
      "the space bar is Space",
      press(" ", "ctrl shift", "Space"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Space", notice: "" },
    ],
    [
      "an arrow key is named as the grammar does",
      press("ArrowUp", "ctrl", "ArrowUp"),
      { kind: "recorded", hotkey: "CommandOrControl+Up", notice: "" },
    ],
  ] as [string, KeyPress, object][])("%s", (_what, p, outcome) => {
    expect(recordKeyPress(p)).toEqual(outcome);
  });
});

// The accelerator grammar as the back end reads it, from the same table:
// modifiers joined by "+", the key last, names without regard to case, at
// least one modifier, none twice. Gives the code of the key named, or null.
function acceptedKey(text: string): string | null {
  const fold = (name: string) => name.toLowerCase();
  const spellings = (r: { name: string; aliases?: string[] }) =>
    [r.name, ...(r.aliases ?? [])].map(fold);
  const parts = text.split("+").map((p) => fold(p.trim()));
  const key = parts.pop()!;
  const seen = new Set<string>();
  for (const part of parts) {
    const modifier = hotkeyKeys.modifiers.find((m) =>
      spellings(m).includes(part),
    );
    if (!modifier || seen.has(modifier.means)) return null;
    seen.add(modifier.means);
  }
  if (seen.size === 0) return null;
  return hotkeyKeys.keys.find((k) => spellings(k).includes(key))?.code ?? null;
}

// Every KeyboardEvent.code of a US keyboard (104 keys).
const usKeyboard = [
  "Escape",
  ...Array.from({ length: 12 }, (_, i) => `F${i + 1}`),
  "PrintScreen",
  "ScrollLock",
  "Pause",
  "Backquote",
  ..."1234567890".split("").map((d) => `Digit${d}`),
  "Minus",
  "Equal",
  "Backspace",
  "Tab",
  ..."QWERTYUIOPASDFGHJKLZXCVBNM".split("").map((c) => `Key${c}`),
  "BracketLeft",
  "BracketRight",
  "Backslash",
  "CapsLock",
  "Semicolon",
  "Quote",
  "Enter",
  "ShiftLeft",
  "Comma",
  "Period",
  "Slash",
  "ShiftRight",
  "ControlLeft",
  "MetaLeft",
  "AltLeft",
  "Space",
  "AltRight",
  "MetaRight",
  "ContextMenu",
  "ControlRight",
  "Insert",
  "Home",
  "PageUp",
  "Delete",
  "End",
  "PageDown",
  "ArrowUp",
  "ArrowLeft",
  "ArrowDown",
  "ArrowRight",
  "NumLock",
  "NumpadDivide",
  "NumpadMultiply",
  "NumpadSubtract",
  ..."0123456789".split("").map((d) => `Numpad${d}`),
  "NumpadAdd",
  "NumpadEnter",
  "NumpadDecimal",
];
const modifierKeyOf: Record<string, string> = {
  Shift: "Shift",
  Control: "Control",
  Alt: "Alt",
  Meta: "Meta",
};
// Lock keys change the keyboard's state; the recorder does not offer them.
const lockKeys = ["CapsLock", "NumLock", "ScrollLock"];

describe("every key of a US keyboard with every modifier set", () => {
  const modifierSets = [
    "ctrl",
    "meta",
    "meta ctrl",
    "shift",
    "alt",
    "ctrl shift",
    "ctrl alt",
    "shift alt",
    "ctrl shift alt",
  ];

  it("has 104 keys", () => {
    expect(new Set(usKeyboard).size).toBe(104);
  });

  it.each(usKeyboard)("%s", (code) => {
    const modifier = /^(Shift|Control|Alt|Meta)(Left|Right)$/.exec(code);
    for (const mods of modifierSets) {
      // The key value does not matter: names come from the place.
      const key = modifier ? modifierKeyOf[modifier[1]] : "Unidentified";
      const outcome = recordKeyPress(press(key, mods, code));
      if (modifier) {
        expect(outcome).toEqual({ kind: "modifier-only" });
      } else if (lockKeys.includes(code)) {
        expect(outcome).toEqual({ kind: "refused", notice: unusableKeyNotice });
      } else {
        expect(outcome.kind, `${mods} ${code}`).toBe("recorded");
        const text = outcome.kind === "recorded" ? outcome.hotkey : "";
        expect(acceptedKey(text), text).toBe(code);
      }
    }
  });
});

describe("the grammar check", () => {
  it.each([
    ["CommandOrControl+Shift+1", "Digit1"],
    ["cmdorctrl+shift+space", "Space"],
    ["Ctrl+Plus", "Equal"],
    ["Shift+NoSuchKey", null],
    ["Space", null],
    ["Ctrl+Control+A", null],
    ["Ctrl+", null],
  ])("%s names %s", (text, code) => {
    expect(acceptedKey(text)).toBe(code);
  });
});

describe("keyName", () => {
  it.each([
    ["KeyK", "K"],
    ["Digit7", "7"],
    ["Comma", "Comma"],
    ["Space", "Space"],
    ["ArrowDown", "Down"],
    ["Numpad3", "Numpad3"],
    ["ContextMenu", "ContextMenu"],
    ["CapsLock", null],
    ["", null],
    [undefined, null],
  ])("%s is %s", (code, expected) => {
    expect(keyName(code)).toBe(expected);
  });
});

describe("displayHotkey", () => {
  it.each([
    ["CommandOrControl+Shift+Space", "⌘/Ctrl + ⇧ + Space"],
    ["CmdOrCtrl+Shift+Space", "CmdOrCtrl + ⇧ + Space"],
    ["CommandOrControl+Shift+Alt+K", "⌘/Ctrl + ⇧ + ⌥ + K"],
    ["Alt+F5", "⌥ + F5"],
    ["CommandOrControl+Plus", "⌘/Ctrl + Plus"],
    ["", ""],
  ])("%s shows as %s", (hotkey, shown) => {
    expect(displayHotkey(hotkey)).toBe(shown);
  });
});
