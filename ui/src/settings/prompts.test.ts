import { afterEach, describe, expect, it, vi } from "vitest";
import { commitPrompt, newPromptId, promptIcons, swapItems } from "./prompts";

describe("newPromptId", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [0.123456789, "prompt-1700000000123-4fzzzx"],
    [0.5, "prompt-1700000000123-i"],
    [0, "prompt-1700000000123-"],
  ])("with the random fraction %d gives %s", (fraction, id) => {
    vi.spyOn(Date, "now").mockReturnValue(1700000000123);
    vi.spyOn(Math, "random").mockReturnValue(fraction);
    expect(newPromptId()).toBe(id);
  });

  it("has the documented shape", () => {
    expect(newPromptId()).toMatch(/^prompt-\d+-[0-9a-z]{0,6}$/);
  });
});

describe("promptIcons", () => {
  it("holds the twenty icons in order, by code point", () => {
    expect(
      promptIcons.map((i) =>
        [...i].map((c) => c.codePointAt(0)!.toString(16).toUpperCase()),
      ),
    ).toEqual([
      ["2728"],
      ["270F", "FE0F"],
      ["1F4DD"],
      ["1F50D"],
      ["1F4A1"],
      ["1F3AF"],
      ["1F680"],
      ["2764", "FE0F"],
      ["2B50"],
      ["1F525"],
      ["1F31F"],
      ["1F4DA"],
      ["1F5E3", "FE0F"],
      ["1F3A8"],
      ["1F9E0"],
      ["1F48E"],
      ["26A1"],
      ["1F308"],
      ["1F6E0", "FE0F"],
      ["1F310"],
    ]);
  });
});

describe("commitPrompt", () => {
  const a = { id: "a", label: "A", prompt: "pa", icon: "🔥", enabled: false };
  const b = { id: "b", label: "B", prompt: "pb", icon: "✨", enabled: true };

  it("appends a new record, trimmed, keys in order", () => {
    const out = commitPrompt([a], {
      id: "n",
      label: "  New ",
      prompt: " do {{text}}  ",
      icon: "✨",
    });
    expect(out).toEqual([
      a,
      {
        id: "n",
        label: "New",
        prompt: "do {{text}}",
        icon: "✨",
        enabled: true,
      },
    ]);
    expect(Object.keys(out[1])).toEqual([
      "id",
      "label",
      "prompt",
      "icon",
      "enabled",
    ]);
  });

  it("updates in place and keeps the other keys and their order", () => {
    const withExtra = {
      enabled: false,
      id: "a",
      label: "A",
      prompt: "pa",
      x: 1,
    };
    const list = [withExtra, b];
    const out = commitPrompt(list, {
      id: "a",
      label: "A2",
      prompt: "pa2",
      icon: "💎",
    });
    expect(out[0]).toEqual({
      enabled: false,
      id: "a",
      label: "A2",
      prompt: "pa2",
      x: 1,
      icon: "💎",
    });
    expect(Object.keys(out[0])).toEqual([
      "enabled",
      "id",
      "label",
      "prompt",
      "x",
      "icon",
    ]);
    expect(out[1]).toBe(b);
    expect(list[0]).toBe(withExtra);
    expect(withExtra.label).toBe("A");
  });
});

describe("swapItems", () => {
  it.each([
    [0, 1, ["y", "x", "z"]],
    [1, 2, ["x", "z", "y"]],
    [-1, 0, ["x", "y", "z"]],
    [2, 3, ["x", "y", "z"]],
  ])("swaps %d and %d", (i, j, expected) => {
    const list = ["x", "y", "z"];
    expect(swapItems(list, i, j)).toEqual(expected);
    expect(list).toEqual(["x", "y", "z"]);
  });
});
