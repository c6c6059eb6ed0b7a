import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, installFakeShell } from "../test/fakeShell";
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
  const box = () =>
    screen.getByPlaceholderText("AI result will appear here...");
  const copy = () => screen.getByRole("button", { name: /Cop/ });
  const paste = () => screen.getByRole("button", { name: /Past/ });

  it("edits keep the Edited badge even when changed back", () => {
    renderResult("abc");
    expect(screen.queryByText("✏️ Edited")).toBeNull();
    fireEvent.change(box(), { target: { value: "abcd" } });
    fireEvent.change(box(), { target: { value: "abc" } });
    expect(screen.getByText("✏️ Edited")).toBeInTheDocument();
  });

  it("Copy sends the edited text and is disabled while Copied shows", () => {
    renderResult("abc");
    fireEvent.change(box(), { target: { value: "edited" } });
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
});
