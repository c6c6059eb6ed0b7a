import { describe, expect, it } from "vitest";
import {
  conflictNotice,
  displayHotkey,
  keyName,
  recordKeyPress,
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
      press("Shift", "shift"),
      { kind: "modifier-only" },
    ],
    [
      "Meta with Shift held is waited past",
      press("Meta", "meta shift"),
      { kind: "modifier-only" },
    ],
    [
      "Control alone is waited past",
      press("Control", "ctrl"),
      { kind: "modifier-only" },
    ],
    [
      "Alt alone is waited past",
      press("Alt", "alt"),
      { kind: "modifier-only" },
    ],
    [
      "AltGraph alone is waited past",
      press("AltGraph", "shift"),
      { kind: "modifier-only" },
    ],
    ["K without a modifier is refused", press("k"), { kind: "no-modifier" }],
    [
      "Escape without a modifier is refused",
      press("Escape"),
      { kind: "no-modifier" },
    ],
    [
      "Enter without a modifier is refused",
      press("Enter"),
      { kind: "no-modifier" },
    ],
    [
      "Cmd+Shift+K",
      press("k", "meta shift"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+K", notice: "" },
    ],
    [
      "Ctrl and Cmd give one CommandOrControl",
      press("j", "meta ctrl"),
      { kind: "recorded", hotkey: "CommandOrControl+J", notice: "" },
    ],
    [
      "modifier order is fixed",
      press("x", "alt shift ctrl"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Alt+X", notice: "" },
    ],
    [
      "Alt alone as modifier",
      press("F5", "alt"),
      { kind: "recorded", hotkey: "Alt+F5", notice: "" },
    ],
    [
      "Cmd+Q warns",
      press("q", "meta"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+Q",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+W warns",
      press("w", "ctrl"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+W",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+Tab warns",
      press("Tab", "meta"),
      {
        kind: "recorded",
        hotkey: "CommandOrControl+Tab",
        notice: conflictNotice,
      },
    ],
    [
      "Cmd+Shift+Q does not warn",
      press("Q", "meta shift"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Q", notice: "" },
    ],
    [
      "Cmd+Shift+Tab does not warn",
      press("Tab", "meta shift"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Tab", notice: "" },
    ],
    [
      "the space bar is Space",
      press(" ", "ctrl shift", "Space"),
      { kind: "recorded", hotkey: "CommandOrControl+Shift+Space", notice: "" },
    ],
    [
      "an arrow key is named as the grammar does",
      press("ArrowUp", "ctrl"),
      { kind: "recorded", hotkey: "CommandOrControl+Up", notice: "" },
    ],
  ] as [string, KeyPress, object][])("%s", (_what, p, outcome) => {
    expect(recordKeyPress(p)).toEqual(outcome);
  });
});

describe("keyName", () => {
  it.each([
    ["k", undefined, "K"],
    ["K", undefined, "K"],
    ["7", "Digit7", "7"],
    [",", "Comma", ","],
    [" ", "Space", "Space"],
    ["ArrowDown", "ArrowDown", "Down"],
    ["ArrowLeft", "ArrowLeft", "Left"],
    ["ArrowRight", "ArrowRight", "Right"],
    ["+", "Equal", "Plus"],
    ["Enter", "Enter", "Enter"],
    ["F12", "F12", "F12"],
    ["PageDown", "PageDown", "PageDown"],
    // Characters outside the grammar are named by their physical key.
    ["å", "KeyA", "A"],
    ["ß", "Minus", "-"],
    ["Dead", "BracketLeft", "["],
    ["Unidentified", "Digit3", "3"],
    ["ж", undefined, "Ж"],
  ])("%j (code %s) is %s", (key, code, expected) => {
    expect(keyName(key, code)).toBe(expected);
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
