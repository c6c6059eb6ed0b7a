import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { CustomPrompt } from "../types";
import ActionPalette from "./ActionPalette";
import { builtInActions } from "./builtInActions";
import { fuzzyMatch } from "./fuzzyMatch";

const customs: CustomPrompt[] = [
  {
    id: "c1",
    label: "Formal Reply",
    prompt: "Formal {{text}}",
    icon: "",
    enabled: true,
  },
];

function renderPalette(customPrompts = customs) {
  const onSelectAction = vi.fn();
  const onClose = vi.fn();
  render(
    <ActionPalette
      builtInActions={builtInActions}
      customPrompts={customPrompts}
      onSelectAction={onSelectAction}
      onClose={onClose}
    />,
  );
  return { onSelectAction, onClose };
}

const query = (value: string) =>
  fireEvent.change(
    screen.getByPlaceholderText("Search actions... (type to filter)"),
    {
      target: { value },
    },
  );
const shown = () =>
  screen
    .queryAllByRole("option")
    .map((o) => o.querySelector("span.block")!.textContent);
const selected = () =>
  screen
    .queryAllByRole("option")
    .findIndex((o) => o.getAttribute("aria-selected") === "true");
const key = (k: string) => fireEvent.keyDown(window, { key: k });

describe("fuzzyMatch", () => {
  it.each([
    ["Fix Grammar", "fgr", true],
    ["Fix Grammar", "gf", false],
    ["Make Shorter", "mk", true],
    ["Make Longer", "mk", true],
    ["Rewrite", "", true],
    ["Rewrite", "REW", true],
    ["Rewrite", "rewritex", false],
    ["Embed Links", "e l", true],
  ])("%j with %j: %s", (label, q, expected) => {
    expect(fuzzyMatch(label, q)).toBe(expected);
  });
});

describe("ActionPalette", () => {
  it("lists built-ins then custom prompts, with kinds and the count", () => {
    renderPalette();
    expect(shown()).toEqual([
      ...builtInActions.map((a) => a.label),
      "Formal Reply",
    ]);
    const last = screen.getAllByRole("option")[7];
    expect(last).toHaveTextContent("Custom");
    expect(last).toHaveTextContent("✨");
    expect(screen.getAllByRole("option")[0]).toHaveTextContent("Built-in");
    expect(screen.getByText("8 actions available")).toBeInTheDocument();
    expect(
      screen.getByPlaceholderText("Search actions... (type to filter)"),
    ).toHaveFocus();
  });

  it.each([
    ["fgr", ["Fix Grammar"], "1 action available"],
    [
      "mk",
      ["Make Shorter", "Make Longer", "Embed Links"],
      "3 actions available",
    ],
    ["fr", ["Fix Grammar", "Formal Reply"], "2 actions available"],
    ["qqq", [], "0 actions available"],
  ])("the query %j keeps %j", (q, labels, footer) => {
    renderPalette();
    query(q);
    expect(shown()).toEqual(labels);
    expect(screen.getByText(footer)).toBeInTheDocument();
    if (labels.length === 0)
      expect(screen.getByText("No actions found")).toBeInTheDocument();
  });

  it("moves the selection with the arrows, bounded at both ends", () => {
    renderPalette();
    expect(selected()).toBe(0);
    expect(screen.getAllByRole("option")[0]).toHaveTextContent("↵");
    key("ArrowUp");
    expect(selected()).toBe(0);
    for (let i = 0; i < 10; i++) key("ArrowDown");
    expect(selected()).toBe(7);
    key("ArrowUp");
    expect(selected()).toBe(6);
  });

  it("a query change resets the selection to the first entry", () => {
    renderPalette();
    key("ArrowDown");
    key("ArrowDown");
    query("m");
    expect(selected()).toBe(0);
  });

  it("Enter chooses the selected entry; with no entries it does nothing", () => {
    const { onSelectAction } = renderPalette();
    key("ArrowDown");
    key("Enter");
    expect(onSelectAction).toHaveBeenCalledWith(builtInActions[1].prompt);
    query("qqq");
    key("Enter");
    expect(onSelectAction).toHaveBeenCalledTimes(1);
  });

  it("Escape closes; the pointer selects; a click chooses", () => {
    const { onSelectAction, onClose } = renderPalette();
    key("Escape");
    expect(onClose).toHaveBeenCalledTimes(1);
    const entry = screen.getAllByRole("option")[4];
    fireEvent.mouseEnter(entry);
    expect(selected()).toBe(4);
    fireEvent.click(entry);
    expect(onSelectAction).toHaveBeenCalledWith(builtInActions[4].prompt);
  });

  it("suppresses the default of the keys it handles", () => {
    renderPalette();
    for (const k of ["ArrowDown", "ArrowUp", "Enter", "Escape"]) {
      const ev = new KeyboardEvent("keydown", { key: k, cancelable: true });
      act(() => {
        window.dispatchEvent(ev);
      });
      expect(ev.defaultPrevented).toBe(true);
    }
    const other = new KeyboardEvent("keydown", { key: "a", cancelable: true });
    window.dispatchEvent(other);
    expect(other.defaultPrevented).toBe(false);
  });
});
