import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, installFakeShell } from "../test/fakeShell";
import { resultBox, resultText, typeResult } from "../test/resultBox";
import ResultView from "./ResultView";

describe("ResultView", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = installFakeShell();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => vi.useRealTimers());

  function renderResult(result = "the result", isPasteable?: boolean) {
    const onOutput = vi.fn();
    const onBack = vi.fn();
    render(
      <ResultView
        result={result}
        onOutput={onOutput}
        onBack={onBack}
        isPasteable={isPasteable}
      />,
    );
    return { onOutput, onBack };
  }
  const copy = () => screen.getByRole("button", { name: /Cop/ });
  const paste = () => screen.getByRole("button", { name: /Past/ });

  it("edits keep the Edited badge even when changed back", () => {
    renderResult("abc");
    expect(screen.queryByText("✏️ Edited")).toBeNull();
    typeResult("abcd");
    typeResult("abc");
    expect(screen.getByText("✏️ Edited")).toBeInTheDocument();
  });

  it("Copy sends the edited text and is disabled while Copied shows", () => {
    renderResult("abc");
    typeResult("edited");
    fireEvent.click(copy());
    expect(shell.callsOf("copy_to_clipboard")).toEqual([
      { command: "copy_to_clipboard", args: { text: "edited" } },
    ]);
    expect(copy()).toHaveTextContent("✓ Copied");
    expect(copy()).toBeDisabled();
    fireEvent.click(copy());
    expect(shell.callsOf("copy_to_clipboard")).toHaveLength(1);
    act(() => vi.advanceTimersByTime(2000));
    expect(copy()).toHaveTextContent("📋 Copy");
    expect(copy()).toBeEnabled();
  });

  it("Paste hands the text on, shows Pasting..., then Pasted, then returns", () => {
    const { onOutput } = renderResult("abc");
    fireEvent.click(paste());
    expect(onOutput).toHaveBeenCalledWith("abc");
    expect(paste()).toHaveTextContent("Pasting...");
    expect(paste()).toBeDisabled();
    act(() => vi.advanceTimersByTime(300));
    expect(paste()).toHaveTextContent("✓ Pasted");
    expect(paste()).toBeDisabled();
    act(() => vi.advanceTimersByTime(2000));
    expect(paste()).toHaveTextContent("↳ Paste");
    expect(paste()).toBeEnabled();
  });

  it("a blank result disables Copy and Paste, not Back", () => {
    const { onBack } = renderResult("   ");
    expect(copy()).toBeDisabled();
    expect(paste()).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(onBack).toHaveBeenCalled();
  });

  it("not pasteable: Paste disabled with its tool tip, Copy still works", () => {
    renderResult("abc", false);
    expect(paste()).toBeDisabled();
    expect(paste()).toHaveAttribute("title", "Cannot paste in this location");
    fireEvent.click(copy());
    expect(shell.callsOf("copy_to_clipboard")).toHaveLength(1);
  });

  it("typing only spaces disables Copy and Paste again", () => {
    renderResult("abc");
    typeResult("  \n ");
    expect(copy()).toBeDisabled();
    expect(paste()).toBeDisabled();
    typeResult(" x");
    expect(copy()).toBeEnabled();
  });

  it("draws as many lines for a long result as for a short one", () => {
    const drawn = (lines: number) => {
      const text = Array.from({ length: lines }, (_, i) => `line ${i}`).join(
        "\n",
      );
      const { unmount } = render(
        <ResultView result={text} onOutput={vi.fn()} onBack={vi.fn()} />,
      );
      expect(resultText()).toBe(text);
      const count = resultBox().querySelectorAll(".cm-line").length;
      unmount();
      return count;
    };
    const short = drawn(1_000);
    expect(short).toBeGreaterThan(0);
    expect(short).toBeLessThan(1_000);
    expect(drawn(100_000)).toBeLessThan(short * 2);
  });
});
