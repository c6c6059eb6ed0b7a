import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../test/fakeShell";
import type { CustomSearchEngine } from "../types";
import SearchEnginesEditor from "./SearchEnginesEditor";

function setup(initial: CustomSearchEngine[]) {
  const changes: CustomSearchEngine[][] = [];
  function Harness() {
    const [list, setList] = useState(initial);
    return (
      <SearchEnginesEditor
        engines={list}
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

const e = (id: string, enabled = true): CustomSearchEngine => ({
  id,
  name: `Engine ${id}`,
  url: `https://${id}.example/?q={{query}}`,
  enabled,
});

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const rows = () => screen.queryAllByRole("listitem");

describe("SearchEnginesEditor", () => {
  let shell: FakeShell;
  let scrolls: unknown[];
  beforeEach(() => {
    shell = installFakeShell();
    shell.reply("open_url", { success: true });
    scrolls = [];
    Element.prototype.scrollIntoView = function (arg?: unknown) {
      scrolls.push(arg);
    } as typeof Element.prototype.scrollIntoView;
    vi.spyOn(console, "log").mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  it("shows the empty list text and the examples", () => {
    setup([]);
    expect(
      screen.getByText("No custom search engines added yet."),
    ).toBeInTheDocument();
    expect(
      screen.getByText('Click "Add Engine" to create one.'),
    ).toBeInTheDocument();
    expect(screen.getByText("💡 Example URLs:")).toBeInTheDocument();
    for (const line of [
      "Google: https://www.google.com/search?q={{query}}",
      "DuckDuckGo: https://duckduckgo.com/?q={{query}}",
      "Wikipedia: https://en.wikipedia.org/wiki/{{query}}",
    ]) {
      expect(screen.getByText(line)).toBeInTheDocument();
    }
  });

  it("adds an engine named with one blank, then closes and empties the form", async () => {
    vi.spyOn(Date, "now").mockReturnValue(1700000000999);
    const { changes, user } = setup([e("a")]);
    await user.click(button("+ Add Engine"));
    const add = button("Add Search Engine");
    const test = screen.getByTitle("Test this URL before adding");
    expect(add).toBeDisabled();
    expect(test).toBeDisabled();
    const name = screen.getByLabelText("Engine Name");
    const url = screen.getByLabelText("Search URL Template");
    expect(url).toHaveAttribute(
      "placeholder",
      "https://www.google.com/search?q={{query}}",
    );
    expect(url).toHaveAttribute("type", "url");
    expect(url).toHaveAttribute("autocapitalize", "off");
    expect(url).toHaveAttribute("autocorrect", "off");
    expect(url).toHaveAttribute("spellcheck", "false");
    await user.type(name, " ");
    expect(add).toBeDisabled();
    fireEvent.change(url, { target: { value: "x.example/{{query}}" } });
    expect(test).toBeEnabled();
    await user.click(add);
    expect(changes).toEqual([
      [
        e("a"),
        {
          id: "custom-1700000000999",
          name: " ",
          url: "x.example/{{query}}",
          enabled: true,
        },
      ],
    ]);
    expect(Object.keys(changes[0][1])).toEqual([
      "id",
      "name",
      "url",
      "enabled",
    ]);
    expect(screen.queryByLabelText("Engine Name")).toBeNull();
    await user.click(button("+ Add Engine"));
    expect(screen.getByLabelText("Engine Name")).toHaveValue("");
  });

  it("keeps what was typed when the form is cancelled and reopened", async () => {
    const { user } = setup([]);
    await user.click(button("+ Add Engine"));
    await user.type(screen.getByLabelText("Engine Name"), "Half");
    await user.click(button("Cancel"));
    expect(screen.queryByLabelText("Engine Name")).toBeNull();
    await user.click(button("+ Add Engine"));
    expect(screen.getByLabelText("Engine Name")).toHaveValue("Half");
  });

  it("tests the add form's template as New Engine when unnamed", async () => {
    const { changes, user } = setup([]);
    await user.click(button("+ Add Engine"));
    fireEvent.change(screen.getByLabelText("Search URL Template"), {
      target: { value: "q.example/?s={{query}}" },
    });
    expect(button("🧪 Test")).toHaveAttribute(
      "title",
      "Test this URL before adding",
    );
    await user.click(button("🧪 Test"));
    expect(shell.callsOf("open_url")).toEqual([
      {
        command: "open_url",
        args: { url: "https://q.example/?s=test%20search" },
      },
    ]);
    expect(shell.alerts[0]).toContain("Engine: New Engine\n");
    expect(changes).toEqual([]);
  });

  it("edits name and template and keeps the rest", async () => {
    const { changes, user } = setup([e("a", false), e("b")]);
    await user.click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    const name = screen.getByPlaceholderText("Engine Name");
    const url = screen.getByPlaceholderText("URL Template");
    expect(name).toHaveValue("Engine a");
    expect(url).toHaveValue("https://a.example/?q={{query}}");
    await user.clear(name);
    expect(button("Save")).toBeDisabled();
    await user.type(name, "Renamed");
    fireEvent.change(url, { target: { value: "r.example/{{query}}" } });
    await user.click(button("Save"));
    expect(changes).toEqual([
      [
        { ...e("a", false), name: "Renamed", url: "r.example/{{query}}" },
        e("b"),
      ],
    ]);
    expect(screen.queryByPlaceholderText("Engine Name")).toBeNull();
  });

  it("cancel in the edit box changes nothing, and the add form can be open beside it", async () => {
    const { changes, user } = setup([e("a")]);
    await user.click(button("+ Add Engine"));
    await user.click(button("Edit"));
    expect(screen.getByLabelText("Search URL Template")).toBeInTheDocument();
    expect(screen.getByPlaceholderText("URL Template")).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText("Engine Name"), "zz");
    const box = screen.getByPlaceholderText("URL Template").parentElement!;
    await user.click(within(box).getByRole("button", { name: "Cancel" }));
    expect(changes).toEqual([]);
    expect(screen.queryByPlaceholderText("URL Template")).toBeNull();
    expect(screen.getByLabelText("Engine Name")).toBeInTheDocument();
  });

  it("flips enabled, removes and tests a row", async () => {
    const { changes, user } = setup([e("a"), e("b")]);
    await user.click(screen.getByRole("checkbox", { name: "Enable Engine a" }));
    expect(changes.at(-1)).toEqual([e("a", false), e("b")]);
    expect(
      screen.getByRole("checkbox", { name: "Enable Engine a" }),
    ).not.toBeChecked();
    const test = within(rows()[1]).getByRole("button", { name: "🧪 Test" });
    expect(test).toHaveAttribute("title", "Test this search engine");
    await user.click(test);
    expect(shell.callsOf("open_url")[0].args).toEqual({
      url: "https://b.example/?q=test%20search",
    });
    await user.click(within(rows()[0]).getByRole("button", { name: "Remove" }));
    expect(changes.at(-1)).toEqual([e("b")]);
    expect(changes).toHaveLength(2);
  });

  it("scrolls the edit box into view and focuses its name field 300 ms later", () => {
    vi.useFakeTimers();
    setup([e("a"), e("b")]);
    fireEvent.click(within(rows()[1]).getByRole("button", { name: "Edit" }));
    expect(scrolls).toEqual([{ behavior: "smooth", block: "nearest" }]);
    const name = screen.getByPlaceholderText("Engine Name");
    act(() => vi.advanceTimersByTime(299));
    expect(name).not.toHaveFocus();
    act(() => vi.advanceTimersByTime(1));
    expect(name).toHaveFocus();
  });
});
