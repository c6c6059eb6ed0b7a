import {
  act,
  fireEvent,
  render,
  screen,
  waitFor,
  within,
} from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CustomPrompt } from "../types";
import CustomPromptsEditor from "./CustomPromptsEditor";

function setup(initial: CustomPrompt[]) {
  const changes: CustomPrompt[][] = [];
  function Harness() {
    const [list, setList] = useState(initial);
    return (
      <CustomPromptsEditor
        prompts={list}
        onChange={(next) => {
          changes.push(next);
          setList(next);
        }}
      />
    );
  }
  render(<Harness />);
  return { changes, user: userEvent.setup() };
}

const p = (id: string, enabled = true, icon?: string): CustomPrompt => ({
  id,
  label: `Label ${id}`,
  prompt: `Prompt ${id} {{text}}`,
  ...(icon === undefined ? {} : { icon }),
  enabled,
});

const rows = () => screen.queryAllByRole("listitem");
const rowLabels = () =>
  rows().map((r) => r.querySelector(".font-medium")?.textContent);
const button = (name: string | RegExp) => screen.getByRole("button", { name });
// The editor box moves the focus to its Label field 300 ms after it opens;
// typing elsewhere before that would lose keys to it.
const labelFocused = () =>
  waitFor(() => expect(screen.getByLabelText("Label")).toHaveFocus());

describe("CustomPromptsEditor", () => {
  let scrolls: unknown[];
  beforeEach(() => {
    scrolls = [];
    Element.prototype.scrollIntoView = function (arg?: unknown) {
      scrolls.push(arg);
    } as typeof Element.prototype.scrollIntoView;
  });
  afterEach(() => {
    vi.useRealTimers();
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  it("shows the empty text only while the list is empty and the box closed", async () => {
    const { user } = setup([]);
    const empty = 'No custom prompts yet. Click "+ Add Prompt" to create one.';
    expect(screen.getByText(empty)).toBeInTheDocument();
    expect(
      screen.getByText("Use {{text}} as a placeholder for the selected text."),
    ).toBeInTheDocument();
    await user.click(button("+ Add Prompt"));
    expect(screen.queryByText(empty)).toBeNull();
  });

  it("adds a trimmed, enabled prompt with the default icon at the end", async () => {
    vi.spyOn(Date, "now").mockReturnValue(1700000000000);
    vi.spyOn(Math, "random").mockReturnValue(0.5);
    const { changes, user } = setup([p("a")]);
    await user.click(button("+ Add Prompt"));
    await labelFocused();
    expect(changes).toEqual([]);
    const add = button("Add");
    expect(add).toBeDisabled();
    await user.type(
      screen.getByPlaceholderText("e.g., Explain Meaning"),
      "   ",
    );
    await user.type(
      screen.getByPlaceholderText(
        "e.g., Explain the meaning of the following word or phrase in simple terms: {{text}}",
      ),
      "  Summarise {{{{text}}  ",
    );
    // A label of blanks keeps the button disabled.
    expect(add).toBeDisabled();
    await user.type(screen.getByLabelText("Label"), " Sum ");
    expect(add).toBeEnabled();
    await user.click(add);
    expect(changes).toEqual([
      [
        p("a"),
        {
          id: "prompt-1700000000000-i",
          label: "Sum",
          prompt: "Summarise {{text}}",
          icon: "✨",
          enabled: true,
        },
      ],
    ]);
    expect(screen.queryByLabelText("Label")).toBeNull();
    expect(rowLabels()).toEqual(["Label a", "Sum"]);
    vi.restoreAllMocks();
  });

  it("picks an icon from the grid of twenty", async () => {
    const { changes, user } = setup([]);
    await user.click(button("+ Add Prompt"));
    await labelFocused();
    await user.click(button("Icon ✨"));
    const options = within(screen.getByRole("listbox")).getAllByRole("option");
    expect(options).toHaveLength(20);
    expect(
      options.filter((o) => o.getAttribute("aria-selected") === "true"),
    ).toEqual([options[0]]);
    await user.click(screen.getByRole("option", { name: "🧠" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(button("Icon 🧠")).toHaveTextContent("🧠");
    await user.type(screen.getByLabelText("Label"), "L");
    await user.type(screen.getByLabelText("Prompt Template"), "P");
    await user.click(button("Add"));
    expect(changes[0][0].icon).toBe("🧠");
  });

  it("updates a disabled prompt in place and keeps it disabled", async () => {
    const { changes, user } = setup([p("a"), p("b", false, "🔥"), p("c")]);
    await user.click(within(rows()[1]).getByRole("button", { name: "Edit" }));
    expect(screen.getByLabelText("Label")).toHaveValue("Label b");
    expect(screen.getByLabelText("Prompt Template")).toHaveValue(
      "Prompt b {{text}}",
    );
    expect(button("Icon 🔥")).toBeInTheDocument();
    await user.clear(screen.getByLabelText("Label"));
    await user.type(screen.getByLabelText("Label"), "Bee ");
    await user.click(button("Update"));
    expect(changes).toEqual([
      [p("a"), { ...p("b", false, "🔥"), label: "Bee" }, p("c")],
    ]);
  });

  it("cancel closes the box without a change", async () => {
    const { changes, user } = setup([p("a")]);
    await user.click(button("Edit"));
    await user.type(screen.getByLabelText("Label"), "zzz");
    await user.click(button("Icon ✨"));
    await user.click(button("Cancel"));
    expect(changes).toEqual([]);
    expect(screen.queryByLabelText("Label")).toBeNull();
    await user.click(button("Edit"));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByLabelText("Label")).toHaveValue("Label a");
  });

  it("moves, toggles and deletes rows", async () => {
    const { changes, user } = setup([p("a"), p("b"), p("c")]);
    const ups = screen.getAllByRole("button", { name: "▲" });
    const downs = screen.getAllByRole("button", { name: "▼" });
    expect(ups.map((b) => b.hasAttribute("disabled"))).toEqual([
      true,
      false,
      false,
    ]);
    expect(downs.map((b) => b.hasAttribute("disabled"))).toEqual([
      false,
      false,
      true,
    ]);
    await user.click(ups[2]);
    expect(rowLabels()).toEqual(["Label a", "Label c", "Label b"]);
    await user.click(screen.getAllByRole("button", { name: "▼" })[0]);
    expect(rowLabels()).toEqual(["Label c", "Label a", "Label b"]);
    await user.click(within(rows()[1]).getByRole("button", { name: "On" }));
    expect(changes.at(-1)![1]).toEqual(p("a", false));
    expect(rows()[1]).toHaveClass("opacity-50");
    await user.click(within(rows()[1]).getByRole("button", { name: "Off" }));
    expect(changes.at(-1)![1]).toEqual(p("a", true));
    await user.click(within(rows()[0]).getByRole("button", { name: "Delete" }));
    expect(changes.at(-1)).toEqual([p("a"), p("b")]);
    expect(changes).toHaveLength(5);
  });

  it("disables both arrows on a list of one and shows the default icon", () => {
    setup([p("a")]);
    expect(button("▲")).toBeDisabled();
    expect(button("▼")).toBeDisabled();
    expect(within(rows()[0]).getByText("✨")).toBeInTheDocument();
  });

  it("deleting the prompt being edited leaves the box open; Add puts it back at the end", async () => {
    const { changes, user } = setup([p("a", false), p("b")]);
    await user.click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    await user.click(within(rows()[0]).getByRole("button", { name: "Delete" }));
    expect(button("Add")).toBeEnabled();
    await user.click(button("Add"));
    expect(changes.at(-1)).toEqual([
      p("b"),
      {
        id: "a",
        label: "Label a",
        prompt: "Prompt a {{text}}",
        icon: "✨",
        enabled: true,
      },
    ]);
  });

  it("scrolls the box into view and focuses the label 300 ms after each new editing id", async () => {
    vi.useFakeTimers();
    setup([p("a"), p("b")]);
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    expect(scrolls).toEqual([{ behavior: "smooth", block: "nearest" }]);
    const label = screen.getByLabelText("Label");
    act(() => vi.advanceTimersByTime(299));
    expect(label).not.toHaveFocus();
    act(() => vi.advanceTimersByTime(1));
    expect(label).toHaveFocus();
    // The same id again is no new value.
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    expect(scrolls).toHaveLength(1);
    fireEvent.click(within(rows()[1]).getByRole("button", { name: "Edit" }));
    expect(scrolls).toHaveLength(2);
  });
});
