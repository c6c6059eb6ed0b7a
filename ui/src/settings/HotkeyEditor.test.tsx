import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import HotkeyEditor from "./HotkeyEditor";
import {
  conflictNotice,
  missingModifierNotice,
  unusableKeyNotice,
} from "./hotkey";

function Harness({
  initial,
  onChange,
}: {
  initial: string;
  onChange: (h: string) => void;
}) {
  const [hotkey, setHotkey] = useState(initial);
  return (
    <HotkeyEditor
      hotkey={hotkey}
      onChange={(h) => {
        onChange(h);
        setHotkey(h);
      }}
    />
  );
}

function setup(initial: string) {
  const changes: string[] = [];
  render(<Harness initial={initial} onChange={(h) => changes.push(h)} />);
  return { changes };
}

const recorder = () =>
  screen.getByText(/Press your desired key combination|⌘|Cmd|⇧|⌥|\+/, {
    selector: "[role=button]",
  });

describe("HotkeyEditor", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ["CommandOrControl+Shift+T", false],
    ["CommandOrControl+Shift+E", false],
    ["CmdOrCtrl+Shift+Space", true],
    ["CommandOrControl+Shift+K", true],
  ])("with %s at first render opens custom mode: %s", (hotkey, custom) => {
    setup(hotkey);
    expect(screen.queryByRole("combobox") === null).toBe(custom);
    expect(screen.getByText("Global Hotkey")).toBeInTheDocument();
    expect(
      screen.getByText(
        "Select text anywhere, then press this shortcut to open Wordlark.",
      ),
    ).toBeInTheDocument();
  });

  it("keeps its mode when the hotkey changes later", () => {
    const view = render(
      <HotkeyEditor hotkey="CmdOrCtrl+Shift+Space" onChange={() => {}} />,
    );
    view.rerender(
      <HotkeyEditor hotkey="CommandOrControl+Shift+A" onChange={() => {}} />,
    );
    expect(screen.queryByRole("combobox")).toBeNull();
    expect(screen.getByText("⌘/Ctrl + ⇧ + A")).toBeInTheDocument();
  });

  it("lists the five presets and hands a chosen one on at once", () => {
    const { changes } = setup("CommandOrControl+Shift+T");
    const select = screen.getByRole("combobox") as HTMLSelectElement;
    expect([...select.options].map((o) => [o.textContent, o.value])).toEqual([
      ["Cmd/Ctrl + Shift + T", "CommandOrControl+Shift+T"],
      ["Cmd/Ctrl + Shift + A", "CommandOrControl+Shift+A"],
      ["Cmd/Ctrl + Shift + Space", "CommandOrControl+Shift+Space"],
      ["Cmd/Ctrl + Alt + Space", "CommandOrControl+Alt+Space"],
      ["Cmd/Ctrl + Shift + E", "CommandOrControl+Shift+E"],
    ]);
    expect(select.value).toBe("CommandOrControl+Shift+T");
    fireEvent.change(select, {
      target: { value: "CommandOrControl+Alt+Space" },
    });
    expect(changes).toEqual(["CommandOrControl+Alt+Space"]);
  });

  it("switches between the list and the recorder without changing the hotkey", () => {
    const { changes } = setup("CommandOrControl+Shift+T");
    fireEvent.click(screen.getByText("Or record a custom hotkey..."));
    expect(screen.getByText("⌘/Ctrl + ⇧ + T")).toBeInTheDocument();
    // Switching does not start recording.
    fireEvent.keyDown(screen.getByText("⌘/Ctrl + ⇧ + T"), {
      key: "k",
      ctrlKey: true,
    });
    expect(changes).toEqual([]);
    fireEvent.click(screen.getByText("⌘/Ctrl + ⇧ + T"));
    fireEvent.click(screen.getByText("Use preset instead"));
    expect(screen.getByRole("combobox")).toHaveValue(
      "CommandOrControl+Shift+T",
    );
    expect(changes).toEqual([]);
  });

  it("records Shift, then Command with it, then K", () => {
    const { changes } = setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    expect(box).toHaveTextContent("CmdOrCtrl + ⇧ + Space");
    fireEvent.click(box);
    expect(box).toHaveTextContent("⌨️ Press your desired key combination...");
    expect(box).toHaveFocus();
    fireEvent.keyDown(box, { key: "Shift", shiftKey: true });
    fireEvent.keyDown(box, { key: "Meta", shiftKey: true, metaKey: true });
    expect(changes).toEqual([]);
    expect(box).toHaveTextContent("Press your desired key combination");
    const event = fireEvent.keyDown(box, {
      key: "K",
      code: "KeyK",
      shiftKey: true,
      metaKey: true,
    });
    expect(event).toBe(false); // default action suppressed
    expect(changes).toEqual(["CommandOrControl+Shift+K"]);
    expect(box).toHaveTextContent("⌘/Ctrl + ⇧ + K");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("leaves keys alone while not recording", () => {
    setup("CmdOrCtrl+Shift+Space");
    const event = fireEvent.keyDown(recorder(), { key: "Tab" });
    expect(event).toBe(true);
  });

  it("refuses a key without modifier with notice and shake, and keeps recording", () => {
    vi.useFakeTimers();
    const { changes } = setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    fireEvent.click(box);
    fireEvent.keyDown(box, { key: "k" });
    expect(screen.getByRole("alert")).toHaveTextContent(missingModifierNotice);
    expect(box.style.animation).toBe("shake 0.5s");
    expect(document.querySelector("style")?.textContent).toContain(
      "@keyframes shake",
    );
    act(() => vi.advanceTimersByTime(500));
    expect(box.style.animation).toBe("");
    expect(box).toHaveTextContent("Press your desired key combination");
    act(() => vi.advanceTimersByTime(2499));
    expect(screen.getByRole("alert")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(changes).toEqual([]);
    // Recording went on.
    fireEvent.keyDown(box, { key: "Escape", code: "Escape", altKey: true });
    expect(changes).toEqual(["Alt+Escape"]);
  });

  it("refuses a key that cannot be registered, and keeps recording", () => {
    const { changes } = setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    fireEvent.click(box);
    fireEvent.keyDown(box, {
      key: "CapsLock",
      code: "CapsLock",
      ctrlKey: true,
    });
    expect(screen.getByRole("alert")).toHaveTextContent(unusableKeyNotice);
    expect(box.style.animation).toBe("shake 0.5s");
    expect(changes).toEqual([]);
    fireEvent.keyDown(box, {
      key: "!",
      code: "Digit1",
      ctrlKey: true,
      shiftKey: true,
    });
    expect(changes).toEqual(["CommandOrControl+Shift+1"]);
    expect(box).toHaveTextContent("⌘/Ctrl + ⇧ + 1");
  });

  it("a clean combination clears a notice still shown", () => {
    setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    fireEvent.click(box);
    fireEvent.keyDown(box, { key: "k" });
    expect(screen.getByRole("alert")).toBeInTheDocument();
    fireEvent.keyDown(box, { key: "k", code: "KeyK", ctrlKey: true });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("accepts a conflicting combination with a warning for 3000 ms", () => {
    vi.useFakeTimers();
    const { changes } = setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    fireEvent.click(box);
    fireEvent.keyDown(box, { key: "q", code: "KeyQ", metaKey: true });
    expect(changes).toEqual(["CommandOrControl+Q"]);
    expect(screen.getByRole("alert")).toHaveTextContent(conflictNotice);
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a click on the box clears the notice and starts recording again", () => {
    setup("CmdOrCtrl+Shift+Space");
    const box = recorder();
    fireEvent.click(box);
    fireEvent.keyDown(box, { key: "w", code: "KeyW", ctrlKey: true });
    expect(screen.getByRole("alert")).toBeInTheDocument();
    fireEvent.click(box);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(box).toHaveTextContent("Press your desired key combination");
  });
});
