import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, installFakeShell } from "../test/fakeShell";
import type { HistoryItem } from "../types";
import HistoryView from "./HistoryView";
import { relativeTime } from "./relativeTime";

const NOW = Date.UTC(2024, 5, 15, 12, 0, 0);
const SEC = 1000;
const MIN = 60 * SEC;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe("relativeTime", () => {
  it.each([
    [0, "Just now"],
    [59 * SEC, "Just now"],
    [-5 * MIN, "Just now"],
    [60 * SEC, "1m ago"],
    [5 * MIN, "5m ago"],
    [59 * MIN, "59m ago"],
    [60 * MIN, "1h ago"],
    [23 * HOUR, "23h ago"],
    [24 * HOUR, "1d ago"],
    [6 * DAY, "6d ago"],
  ])("%d ms ago reads %s", (ago, text) => {
    expect(relativeTime(NOW - ago, NOW)).toBe(text);
  });

  it("7 days and more read the date in the locale's short form", () => {
    const ts = NOW - 7 * DAY;
    expect(relativeTime(ts, NOW)).toBe(new Date(ts).toLocaleDateString());
  });
});

function item(id: string, overrides: Partial<HistoryItem> = {}): HistoryItem {
  return {
    id,
    timestamp: Date.now() - 5 * MIN,
    inputText: `input ${id}`,
    outputText: `output ${id}`,
    actionLabel: "Rewrite",
    isFavorite: false,
    ...overrides,
  };
}

describe("HistoryView", () => {
  let shell: FakeShell;
  let stored: HistoryItem[];

  beforeEach(() => {
    shell = installFakeShell();
    stored = [
      item("1", {
        actionLabel: "Fix Grammar",
        inputText: "aaa",
        outputText: "bbb",
      }),
      item("2", {
        isFavorite: true,
        inputText: "Hello World",
        timestamp: Date.now() - 2 * HOUR,
      }),
      item("3", {
        actionLabel: "Search: Google",
        outputText: "Opened Google search",
      }),
    ];
    shell.reply("get_history", () => stored.map((x) => ({ ...x })));
    shell.reply("toggle_favorite", ({ id }: { id: string }) => {
      stored = stored.map((x) =>
        x.id === id ? { ...x, isFavorite: !x.isFavorite } : x,
      );
      return null;
    });
    shell.reply("clear_history", () => {
      stored = [];
      return null;
    });
  });

  function renderHistory() {
    const onSelectOutput = vi.fn();
    const onClose = vi.fn();
    render(<HistoryView onSelectOutput={onSelectOutput} onClose={onClose} />);
    return { onSelectOutput, onClose };
  }
  const cards = () => screen.queryAllByTestId("history-item");
  const search = (value: string) =>
    fireEvent.change(screen.getByPlaceholderText("Search history..."), {
      target: { value },
    });

  it("lists the stored entries in order with label, time, input and output", async () => {
    renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    expect(cards()[0]).toHaveTextContent("Fix Grammar");
    expect(cards()[0]).toHaveTextContent("5m ago");
    expect(cards()[0]).toHaveTextContent("Input: aaa");
    expect(cards()[0]).toHaveTextContent("bbb");
    expect(cards()[1]).toHaveTextContent("2h ago");
    expect(cards()[1]).toHaveTextContent("⭐");
  });

  it.each([
    ["fix", ["1"]],
    ["HELLO", ["2"]],
    ["google search", ["3"]],
    ["O", ["2", "3"]],
    [" world", ["2"]],
    ["nothing like it", []],
  ])("the search %j shows %j", async (q, ids) => {
    renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    search(q);
    expect(cards().map((c) => c.textContent)).toEqual(
      stored
        .filter((s) => ids.includes(s.id))
        .map((s) => expect.stringContaining(s.inputText)),
    );
    if (ids.length === 0)
      expect(screen.getByText("No matches found")).toBeInTheDocument();
  });

  it("draws a bounded part of a long entry, finds and hands on all of it", async () => {
    const long = "word ".repeat(200_000) + "needle";
    stored = [item("9", { inputText: long, outputText: long })];
    const { onSelectOutput } = renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(1));
    expect(cards()[0].textContent!.length).toBeLessThan(10_000);
    search("needle");
    expect(cards()).toHaveLength(1);
    fireEvent.click(cards()[0]);
    expect(onSelectOutput).toHaveBeenCalledWith(long);
  });

  it("the favourites toggle shows only starred entries", async () => {
    renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    const toggle = screen.getByTitle("Show favorites");
    fireEvent.click(toggle);
    expect(cards()).toHaveLength(1);
    expect(screen.getByTitle("Show all")).toBeInTheDocument();
    search("aaa");
    expect(screen.getByText("No favorites yet")).toBeInTheDocument();
  });

  it("a star toggles the entry and reloads the list without picking it", async () => {
    const { onSelectOutput } = renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    fireEvent.click(screen.getAllByRole("button", { name: "Star" })[0]);
    await waitFor(() =>
      expect(screen.getAllByRole("button", { name: "Unstar" })).toHaveLength(2),
    );
    expect(shell.callsOf("toggle_favorite")[0].args).toEqual({ id: "1" });
    expect(shell.callsOf("get_history")).toHaveLength(2);
    expect(onSelectOutput).not.toHaveBeenCalled();
  });

  it("a click on an entry picks its output; Back closes", async () => {
    const { onSelectOutput, onClose } = renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    fireEvent.click(cards()[2]);
    expect(onSelectOutput).toHaveBeenCalledWith("Opened Google search");
    fireEvent.click(screen.getByRole("button", { name: "← Back" }));
    expect(onClose).toHaveBeenCalled();
  });

  it.each([
    [false, 3, "No history yet", 0],
    [true, 0, "No history yet", 1],
  ])(
    "Clear answered %s keeps %d entries",
    async (answer, left, line, clears) => {
      shell.confirmAnswer = answer;
      renderHistory();
      await waitFor(() => expect(cards()).toHaveLength(3));
      fireEvent.click(screen.getByRole("button", { name: "Clear" }));
      await waitFor(() =>
        expect(shell.confirms).toEqual([
          "Clear all history? This cannot be undone.",
        ]),
      );
      await waitFor(() => expect(cards()).toHaveLength(left));
      expect(shell.callsOf("clear_history")).toHaveLength(clears);
      if (left === 0) expect(screen.getByText(line)).toBeInTheDocument();
    },
  );

  it("a confirm that cannot be shown leaves the history untouched", async () => {
    (window as unknown as { confirm: () => Promise<boolean> }).confirm = () =>
      Promise.reject("dialog refused");
    renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(3));
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    await new Promise((r) => setTimeout(r, 0));
    expect(shell.callsOf("clear_history")).toHaveLength(0);
    expect(cards()).toHaveLength(3);
  });

  it("shows entries as text and copes with entries missing their texts", async () => {
    stored = [
      item("x", { outputText: "<b>bold</b>" }),
      { id: "y", timestamp: Date.now(), isFavorite: false } as HistoryItem,
    ];
    renderHistory();
    await waitFor(() => expect(cards()).toHaveLength(2));
    expect(cards()[0]).toHaveTextContent("<b>bold</b>");
    expect(cards()[0].querySelector("b")).toBeNull();
    search("bold");
    expect(cards()).toHaveLength(1);
  });
});
