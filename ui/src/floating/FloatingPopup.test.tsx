import {
  act,
  fireEvent,
  render,
  screen,
  waitFor,
  within,
} from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, installFakeShell } from "../test/fakeShell";
import { resultText, typeResult } from "../test/resultBox";
import { defaultSettings } from "../test/settings";
import type { AppSettings } from "../types";
import { builtInActions } from "./builtInActions";
import FloatingPopup from "./FloatingPopup";
import { headerStyle } from "./PopupHeader";
import { AUTOMATION_MESSAGE, SETTINGS_MESSAGE } from "./messages";

let shell: FakeShell;
let root: HTMLElement;

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const view = () =>
  document.querySelector("[data-view]")?.getAttribute("data-view");
const frames = () =>
  new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));

async function mountPopup(settings: AppSettings | null = defaultSettings()) {
  if (settings) shell.reply("get_settings", () => settings);
  else shell.reply("get_settings", () => new Promise(() => undefined));
  render(<FloatingPopup />, { container: root });
  await waitFor(() => expect(shell.listenerCount("show-floating")).toBe(1));
  if (settings)
    await waitFor(() => expect(shell.callsOf("get_settings")).toHaveLength(1));
}

async function show(payload: unknown) {
  await act(async () => {
    shell.emit("show-floating", payload);
  });
}

async function showText(text = "hello world", settings = defaultSettings()) {
  await mountPopup(settings);
  await show(text);
  await waitFor(() => expect(view()).toBe("actions"));
}

const card = (label: string) =>
  screen.getByRole("button", { name: new RegExp(label) });

beforeEach(() => {
  shell = installFakeShell();
  root = document.createElement("div");
  root.id = "root";
  document.body.appendChild(root);
  vi.spyOn(console, "log").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  root.remove();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("show-floating", () => {
  it("starts in the empty view, subscribed and with settings asked for", async () => {
    await mountPopup();
    expect(view()).toBe("empty");
    expect(screen.getByText("✨ Paste or Type Text")).toBeInTheDocument();
    expect(
      screen.getByPlaceholderText("Paste or type text here..."),
    ).toHaveFocus();
  });

  it("trims a captured text and shows the actions with the preview", async () => {
    await mountPopup();
    await show("  one\ntwo \n");
    expect(view()).toBe("actions");
    const preview = screen.getByTestId("preview");
    expect(preview).toHaveTextContent("\u201cone two\u201d");
    expect(preview).toHaveTextContent("📝 2 words");
    expect(preview).toHaveTextContent("🔤 7 chars");
    expect(preview).toHaveTextContent("📄 2 lines");
    expect(preview).not.toHaveTextContent("🔗 Links detected");
  });

  it.each([
    ["a".repeat(100), `\u201c${"a".repeat(100)}\u201d`, false],
    ["a".repeat(101), `\u201c${"a".repeat(100)}...\u201d`, false],
    ["see https://x.io now", "\u201csee https://x.io now\u201d", true],
    ["see https:// now", "\u201csee https:// now\u201d", false],
    ["see HTTP://x.io", "\u201csee HTTP://x.io\u201d", false],
  ])("previews %j as %j (links badge %s)", async (text, shown, links) => {
    await mountPopup();
    await show(text);
    const line = screen.getByTestId("preview").querySelector("p")!;
    expect(line.textContent).toBe(shown);
    expect(screen.queryByText("🔗 Links detected") !== null).toBe(links);
  });

  it("a blank payload shows the empty view and keeps the typed text", async () => {
    await mountPopup();
    fireEvent.change(
      screen.getByPlaceholderText("Paste or type text here..."),
      {
        target: { value: "draft" },
      },
    );
    await show("hello");
    expect(view()).toBe("actions");
    await show("  \n ");
    expect(view()).toBe("empty");
    expect(
      screen.getByPlaceholderText("Paste or type text here..."),
    ).toHaveValue("draft");
    await show(undefined);
    expect(view()).toBe("empty");
  });

  it("continues from the empty view with the typed text trimmed", async () => {
    await mountPopup();
    const box = screen.getByPlaceholderText("Paste or type text here...");
    const go = screen.getByRole("button", { name: "Continue →" });
    expect(go).toBeDisabled();
    fireEvent.change(box, { target: { value: "   " } });
    expect(go).toBeDisabled();
    fireEvent.change(box, { target: { value: "  typed text " } });
    fireEvent.click(go);
    expect(view()).toBe("actions");
    expect(screen.getByTestId("preview")).toHaveTextContent(
      "\u201ctyped text\u201d",
    );
    await show("");
    expect(
      screen.getByPlaceholderText("Paste or type text here..."),
    ).toHaveValue("");
  });

  it("the automation marker shows its message; Back returns to the earlier text", async () => {
    await mountPopup();
    await show("earlier");
    await show("__access_denied__");
    expect(view()).toBe("error");
    const message = screen.getByTestId("error-message");
    expect(message.textContent).toBe(AUTOMATION_MESSAGE);
    expect(message).toHaveClass("whitespace-pre-line");
    fireEvent.click(screen.getByRole("button", { name: "← Back" }));
    expect(view()).toBe("actions");
    expect(screen.getByTestId("preview")).toHaveTextContent("earlier");
  });

  it("the automation marker with no earlier text goes back to the empty view", async () => {
    await mountPopup();
    await show("__access_denied__");
    fireEvent.click(screen.getByRole("button", { name: "← Back" }));
    expect(view()).toBe("empty");
  });

  it("markers do not re-read the settings; a text does", async () => {
    await mountPopup();
    await show("__access_denied__");
    await show("__accessibility_denied__");
    expect(shell.callsOf("get_settings")).toHaveLength(1);
    await show("text");
    expect(shell.callsOf("get_settings")).toHaveLength(2);
  });

  it("hides the root at once and reveals it two frames later", async () => {
    await mountPopup();
    root.classList.add("floating-ready");
    await show("hello");
    expect(root).toHaveClass("floating-instant-hide");
    expect(root).not.toHaveClass("floating-ready");
    await act(frames);
    expect(root).not.toHaveClass("floating-instant-hide");
    expect(root).toHaveClass("floating-ready");
  });

  it("before any settings arrived, waits for its own settings reply to reveal", async () => {
    const first = deferred<AppSettings>();
    const second = deferred<AppSettings>();
    const replies = [first.promise, second.promise];
    shell.reply("get_settings", () => replies.shift());
    render(<FloatingPopup />, { container: root });
    await waitFor(() => expect(shell.listenerCount("show-floating")).toBe(1));
    await show("hello");
    await act(frames);
    expect(root).not.toHaveClass("floating-ready");
    await act(async () => second.resolve(defaultSettings({ theme: "dark" })));
    await act(frames);
    expect(root).toHaveClass("floating-ready");
    expect(view()).toBe("actions");
    expect(document.querySelector("[data-theme]")).toHaveAttribute(
      "data-theme",
      "dark",
    );
  });

  it("with settings cached, reveals without waiting and applies the newer reply", async () => {
    await mountPopup(defaultSettings({ theme: "light" }));
    const later = deferred<AppSettings>();
    shell.reply("get_settings", () => later.promise);
    await show("hello");
    await act(frames);
    expect(root).toHaveClass("floating-ready");
    expect(document.querySelector("[data-theme]")).toHaveAttribute(
      "data-theme",
      "light",
    );
    await act(async () => later.resolve(defaultSettings({ theme: "dark" })));
    expect(document.querySelector("[data-theme]")).toHaveAttribute(
      "data-theme",
      "dark",
    );
  });

  it("a rejected settings reply still reveals the popup", async () => {
    shell.reject("get_settings", "store unavailable");
    render(<FloatingPopup />, { container: root });
    await waitFor(() => expect(shell.listenerCount("show-floating")).toBe(1));
    await show("hello");
    await act(frames);
    expect(root).toHaveClass("floating-ready");
    fireEvent.click(card("Rewrite"));
    expect(view()).toBe("error");
    expect(screen.getByTestId("error-message").textContent).toBe(
      SETTINGS_MESSAGE,
    );
  });

  it.each([
    ["dark", true, "dark"],
    ["light", true, "light"],
    ["", true, "light"],
    ["auto", true, "dark"],
    ["auto", false, "light"],
  ])(
    "theme %j with a dark system preference %s resolves to %s",
    async (theme, dark, expected) => {
      window.matchMedia = ((q: string) => ({
        matches: dark && q.includes("dark"),
      })) as never;
      try {
        await showText("x", defaultSettings({ theme }));
        expect(document.querySelector("[data-theme]")).toHaveAttribute(
          "data-theme",
          expected,
        );
      } finally {
        delete (window as Partial<Window>).matchMedia;
      }
    },
  );

  it("unsubscribes and drops its key handler when unmounted", async () => {
    shell.reply("get_settings", defaultSettings());
    const { unmount } = render(<FloatingPopup />, { container: root });
    await waitFor(() => expect(shell.listenerCount("show-floating")).toBe(1));
    unmount();
    expect(shell.listenerCount("show-floating")).toBe(0);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(shell.callsOf("hide_floating")).toHaveLength(0);
  });
});

describe("keys", () => {
  it.each(["empty", "actions", "palette", "error"])(
    "Escape hides the window in %s",
    async (v) => {
      await mountPopup();
      if (v !== "empty") await show("hello");
      if (v === "palette") fireEvent.keyDown(window, { key: "/" });
      if (v === "error") await show("__accessibility_denied__");
      root.classList.add("floating-ready");
      // Handled, so that WebKit does not hand it back to the window it hides.
      expect(fireEvent.keyDown(window, { key: "Escape" })).toBe(false);
      expect(shell.callsOf("hide_floating")).toEqual([
        { command: "hide_floating", args: {} },
      ]);
      expect(root).toHaveClass("floating-instant-hide");
      expect(root).not.toHaveClass("floating-ready");
      expect(view()).toBe(v === "palette" ? "actions" : v);
    },
  );

  it("/ in the grid's filter opens the palette without typing the character", async () => {
    const user = userEvent.setup();
    await showText();
    const filter = screen.getByPlaceholderText("Search actions...");
    await user.click(filter);
    await user.keyboard("a/");
    expect(view()).toBe("palette");
    expect(
      screen.getByPlaceholderText("Search actions... (type to filter)"),
    ).toHaveFocus();
  });

  it("/ in the one-time prompt box opens the palette", async () => {
    const user = userEvent.setup();
    await showText();
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    const box = screen.getByPlaceholderText(/Enter your custom prompt here/);
    await user.click(box);
    await user.keyboard("/");
    expect(view()).toBe("palette");
  });

  it("/ is typed normally in the empty view and in the search box", async () => {
    const user = userEvent.setup();
    await mountPopup();
    const box = screen.getByPlaceholderText("Paste or type text here...");
    await user.click(box);
    await user.keyboard("a/b");
    expect(box).toHaveValue("a/b");
    expect(view()).toBe("empty");
    await show("query");
    fireEvent.click(card("Search"));
    const search = screen.getByPlaceholderText("Enter search query...");
    await user.keyboard("/");
    expect(search).toHaveValue("query/");
    expect(view()).toBe("search");
  });
});

describe("header", () => {
  it("offers History and + Prompt only in the actions view", async () => {
    await mountPopup();
    expect(screen.queryByTitle("View history")).toBeNull();
    await show("hello");
    fireEvent.click(screen.getByTitle("Add custom prompt"));
    fireEvent.click(screen.getByTitle("Settings"));
    expect(shell.callsOf("open_settings").map((c) => c.args)).toEqual([
      { tab: "prompts" },
      { tab: null },
    ]);
    fireEvent.click(screen.getByTitle("View history"));
    expect(view()).toBe("history");
    expect(screen.queryByTitle("View history")).toBeNull();
    fireEvent.click(screen.getByTitle("Close"));
    expect(shell.commands()).toContain("hide_floating");
    expect(view()).toBe("history");
  });

  it("is the drag region and takes the header colour as a gradient", async () => {
    await showText("x", defaultSettings({ customHeaderColor: "#7c3aed" }));
    const header = screen.getByTestId("popup-header");
    expect(header).toHaveAttribute("data-drag-region");
    expect(headerStyle("#7c3aed", false)).toEqual({
      background: "linear-gradient(to right, #7c3aed, #7034d5)",
      borderBottom: "1px solid #632ebe",
    });
    expect(header.style.background).toBe(
      "linear-gradient(to right, rgb(124, 58, 237), rgb(112, 52, 213))",
    );
    expect(header.style.borderBottom).toBe("1px solid rgb(99, 46, 190)");
    for (const b of within(header).getAllByRole("button")) {
      expect(b).not.toHaveAttribute("data-drag-region");
    }
  });

  it("in the dark look lightens the gradient and uses the grey border", async () => {
    await showText(
      "x",
      defaultSettings({ customHeaderColor: "#7c3aed", theme: "dark" }),
    );
    const header = screen.getByTestId("popup-header");
    expect(headerStyle("#7c3aed", true)).toEqual({
      background: "linear-gradient(to right, #7c3aed, #8840ff)",
      borderBottom: "1px solid rgba(55, 65, 81, 1)",
    });
    expect(header.style.background).toBe(
      "linear-gradient(to right, rgb(124, 58, 237), rgb(136, 64, 255))",
    );
  });

  it("darkens a header colour behind which white text would not reach 4.5:1", () => {
    for (const [colour, dark, background] of [
      ["#ea580c", true, "linear-gradient(to right, #c84c0a, #c64b0a)"],
      ["#ea580c", false, "linear-gradient(to right, #c84c0a, #c84b0a)"],
      ["#0284c7", false, "linear-gradient(to right, #0277b4, #0277b3)"],
    ] as const) {
      expect(headerStyle(colour, dark).background).toBe(background);
    }
  });

  it("shows • Working... while loading", async () => {
    shell.reply("run_ai_action", () => new Promise(() => undefined));
    await showText();
    expect(screen.queryByText("• Working...")).toBeNull();
    fireEvent.click(card("Rewrite"));
    expect(screen.getByText("• Working...")).toBeInTheDocument();
    expect(view()).toBe("loading");
  });
});

describe("AI actions", () => {
  const rewrite = builtInActions.find((a) => a.id === "rewrite")!;

  it("sends the prompt, text and provider, shows the result and records it", async () => {
    shell.reply("run_ai_action", { result: "Better text.", error: null });
    await showText(
      "bad text",
      defaultSettings({ defaultProvider: "anthropic" }),
    );
    fireEvent.click(card("Rewrite"));
    await waitFor(() => expect(view()).toBe("result"));
    expect(shell.callsOf("run_ai_action")[0].args).toEqual({
      request: {
        prompt: rewrite.prompt,
        text: "bad text",
        provider: "anthropic",
      },
    });
    expect(resultText()).toBe("Better text.");
    await waitFor(() =>
      expect(shell.callsOf("add_history_item")[0].args).toEqual({
        item: {
          inputText: "bad text",
          outputText: "Better text.",
          actionLabel: "Rewrite",
          isFavorite: false,
        },
      }),
    );
  });

  it("drops a reply that comes after a newer capture, for the view, the history and Paste", async () => {
    const late = deferred<{ result: string; error: null }>();
    shell.reply("run_ai_action", () => late.promise);
    shell.reply("extract_links", { result: "", error: null });
    await showText("text A");
    fireEvent.click(card("Rewrite"));
    await waitFor(() => expect(view()).toBe("loading"));
    await show("text B");
    await waitFor(() => expect(view()).toBe("actions"));
    await act(async () =>
      late.resolve({ result: "rewrite of A", error: null }),
    );
    await act(async () => undefined);
    expect(view()).toBe("actions");
    expect(screen.getByText(/text B/)).toBeInTheDocument();
    expect(screen.queryByText(/rewrite of A/)).toBeNull();
    expect(shell.callsOf("add_history_item")).toHaveLength(0);
    for (const paste of ["paste_text", "paste_html", "paste_formatted_text"])
      expect(shell.callsOf(paste)).toHaveLength(0);
  });

  it("shows a result holding markup as text", async () => {
    shell.reply("run_ai_action", {
      result: "<img src=x onerror=alert(1)><b>bold</b>",
      error: null,
    });
    await showText();
    fireEvent.click(card("Rewrite"));
    await waitFor(() => expect(view()).toBe("result"));
    expect(document.querySelector("img")).toBeNull();
    expect(document.querySelector("b")).toBeNull();
  });

  it.each([
    ["a built-in card", "Explain", [], "Explain"],
    [
      "a custom prompt equal to a built-in prompt",
      "Mine",
      [{ id: "c1", label: "Mine", prompt: rewrite.prompt, enabled: true }],
      "Rewrite",
    ],
    [
      "a custom prompt whose disabled twin lends its label",
      "Second",
      [
        { id: "c1", label: "First", prompt: "Do {{text}}", enabled: false },
        { id: "c2", label: "Second", prompt: "Do {{text}}", enabled: true },
      ],
      "First",
    ],
    [
      "a custom prompt whose first twin has no label",
      "Named",
      [
        { id: "c1", label: "", prompt: "Do {{text}}", enabled: false },
        { id: "c2", label: "Named", prompt: "Do {{text}}", enabled: true },
      ],
      "AI Action",
    ],
  ])(
    "records %s under its label",
    async (_n, clicked, customPrompts, label) => {
      shell.reply("run_ai_action", { result: "out", error: null });
      await showText("in", defaultSettings({ customPrompts }));
      fireEvent.click(card(clicked));
      await waitFor(() =>
        expect(shell.callsOf("add_history_item")).toHaveLength(1),
      );
      expect(
        (shell.callsOf("add_history_item")[0].args as any).item.actionLabel,
      ).toBe(label);
    },
  );

  it("shows an error reply and keeps the one-time prompt for the next action", async () => {
    shell.reply("run_ai_action", {
      result: "",
      error: "OpenAI API error: 401",
    });
    await showText("cost $5");
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    fireEvent.change(
      screen.getByPlaceholderText(/Enter your custom prompt here/),
      {
        target: { value: "Translate {{text}} and {{text}}" },
      },
    );
    fireEvent.click(screen.getByRole("button", { name: "▶ Run Prompt" }));
    await waitFor(() => expect(view()).toBe("error"));
    expect(screen.getByTestId("error-message").textContent).toBe(
      "OpenAI API error: 401",
    );
    expect(shell.callsOf("add_history_item")).toHaveLength(0);

    fireEvent.click(screen.getByRole("button", { name: "← Back" }));
    shell.reply("run_ai_action", { result: "done", error: null });
    fireEvent.click(card("Fix Grammar"));
    await waitFor(() => expect(view()).toBe("result"));
    const sent = shell
      .callsOf("run_ai_action")
      .map((c) => (c.args as any).request.prompt);
    expect(sent).toEqual([
      "Translate cost $5 and {{text}}",
      "Translate cost $5 and {{text}}",
    ]);
    await waitFor(() =>
      expect(shell.callsOf("add_history_item")).toHaveLength(1),
    );
    expect(
      (shell.callsOf("add_history_item")[0].args as any).item.actionLabel,
    ).toBe("One-Time Prompt");
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    ).toHaveAttribute("aria-expanded", "false");
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    expect(
      screen.getByPlaceholderText(/Enter your custom prompt here/),
    ).toHaveValue("");
  });

  it("runs the one-time prompt with Cmd or Ctrl and Enter, and not while blank", async () => {
    shell.reply("run_ai_action", { result: "r", error: null });
    await showText("t");
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    const box = screen.getByPlaceholderText(/Enter your custom prompt here/);
    expect(screen.getByRole("button", { name: "▶ Run Prompt" })).toBeDisabled();
    fireEvent.keyDown(box, { key: "Enter", ctrlKey: true });
    expect(shell.callsOf("run_ai_action")).toHaveLength(0);
    fireEvent.change(box, { target: { value: "No placeholder" } });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(shell.callsOf("run_ai_action")).toHaveLength(0);
    fireEvent.keyDown(box, { key: "Enter", metaKey: true });
    await waitFor(() => expect(view()).toBe("result"));
    expect((shell.callsOf("run_ai_action")[0].args as any).request.prompt).toBe(
      "No placeholder",
    );
  });

  it("a rejected call leaves the loading view for the error view with its text", async () => {
    shell.reject(
      "run_ai_action",
      "invalid args `request` for command `run_ai_action`: x",
    );
    await showText();
    fireEvent.click(card("Rewrite"));
    await waitFor(() => expect(view()).toBe("error"));
    expect(screen.getByTestId("error-message").textContent).toBe(
      "invalid args `request` for command `run_ai_action`: x",
    );
  });

  it("a rejected history write keeps the result shown", async () => {
    shell.reply("run_ai_action", { result: "kept", error: null });
    shell.reject("add_history_item", "store failed");
    await showText();
    fireEvent.click(card("Rewrite"));
    await waitFor(() =>
      expect(shell.callsOf("add_history_item")).toHaveLength(1),
    );
    expect(view()).toBe("result");
    expect(resultText()).toBe("kept");
  });

  it("Escape while loading hides the window; the action still finishes", async () => {
    const reply = deferred<unknown>();
    shell.reply("run_ai_action", () => reply.promise);
    await showText();
    fireEvent.click(card("Rewrite"));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(shell.commands()).toContain("hide_floating");
    expect(view()).toBe("loading");
    await act(async () => reply.resolve({ result: "late", error: null }));
    await waitFor(() => expect(view()).toBe("result"));
    await waitFor(() =>
      expect(shell.callsOf("add_history_item")).toHaveLength(1),
    );
  });

  const linked = "Docs: example.com/guide.";
  const linkedHtml =
    '<!DOCTYPE html>\n<html>\n<head><meta charset="UTF-8"></head>\n<body>\n<a href="https://example.com/guide">Docs</a>\n</body>\n</html>';

  it.each([
    [
      "embeds links and pastes the HTML",
      { autoEmbedLinks: true },
      "paste_html",
    ],
    [
      "embeds links when the setting is missing",
      { autoEmbedLinks: undefined },
      "paste_html",
    ],
    [
      "without embedding follows formattingMode auto",
      { autoEmbedLinks: false },
      "auto",
    ],
    [
      "with formattingMode empty sends auto",
      { autoEmbedLinks: false, formattingMode: "" },
      "auto",
    ],
    [
      "with formattingMode missing sends auto",
      { autoEmbedLinks: false, formattingMode: undefined },
      "auto",
    ],
    [
      "with formattingMode rich",
      { autoEmbedLinks: false, formattingMode: "rich" },
      "rich",
    ],
    [
      "with formattingMode plain",
      { autoEmbedLinks: false, formattingMode: "plain" },
      "plain",
    ],
  ])("%s", async (_n, overrides, expected) => {
    shell.reply("run_ai_action", { result: linked, error: null });
    await showText("in", defaultSettings(overrides as Partial<AppSettings>));
    fireEvent.click(card("Rewrite"));
    await waitFor(() => expect(view()).toBe("result"));
    const shown =
      expected === "paste_html" ? "Docs (https://example.com/guide)" : linked;
    expect(resultText()).toBe(shown);
    typeResult("edited");
    expect(screen.getByText("✏️ Edited")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "↳ Paste" }));
    const paste = shell.calls.filter((c) => c.command.startsWith("paste_"));
    if (expected === "paste_html") {
      expect(paste).toEqual([
        { command: "paste_html", args: { html: linkedHtml, text: "edited" } },
      ]);
    } else if (expected === "plain") {
      expect(paste).toEqual([
        { command: "paste_text", args: { text: "edited" } },
      ]);
    } else {
      expect(paste).toEqual([
        {
          command: "paste_formatted_text",
          args: { text: "edited", formattingMode: expected },
        },
      ]);
    }
  });
});

describe("Embed Links", () => {
  it("shows the plain form, pastes the HTML and records the entry", async () => {
    shell.reply("extract_links", {
      html: "<p>h</p>",
      result: "Docs (https://d.io)",
    });
    await showText("Docs: d.io");
    fireEvent.click(card("Embed Links"));
    await waitFor(() => expect(view()).toBe("result"));
    expect(shell.callsOf("extract_links")[0].args).toEqual({
      text: "Docs: d.io",
    });
    await waitFor(() =>
      expect(shell.callsOf("add_history_item")[0].args).toEqual({
        item: {
          inputText: "Docs: d.io",
          outputText: "Docs (https://d.io)",
          actionLabel: "Embed Links",
          isFavorite: false,
        },
      }),
    );
    fireEvent.click(screen.getByRole("button", { name: "↳ Paste" }));
    expect(shell.callsOf("paste_html")[0].args).toEqual({
      html: "<p>h</p>",
      text: "Docs (https://d.io)",
    });
  });

  it("shows the error of the reply", async () => {
    const error =
      'No labeled URLs found. Please use format: "Label: URL" or "Label (URL)"';
    shell.reply("extract_links", { error, result: "" });
    await showText("nothing");
    fireEvent.click(card("Embed Links"));
    await waitFor(() => expect(view()).toBe("error"));
    expect(screen.getByTestId("error-message").textContent).toBe(error);
  });

  it.each(["extract_links", "add_history_item"])(
    "a rejected %s gives Failed to extract links",
    async (command) => {
      shell.reply("extract_links", { html: "h", result: "r" });
      shell.reject(command, "boom");
      await showText("Docs: d.io");
      fireEvent.click(card("Embed Links"));
      await waitFor(() => expect(view()).toBe("error"));
      expect(screen.getByTestId("error-message").textContent).toBe(
        "Failed to extract links",
      );
    },
  );
});

describe("action preconditions", () => {
  it("an action before any settings gives the settings message", async () => {
    await mountPopup(null);
    await show("hello");
    fireEvent.click(card("Explain"));
    expect(view()).toBe("error");
    expect(screen.getByTestId("error-message").textContent).toBe(
      SETTINGS_MESSAGE,
    );
    expect(shell.callsOf("run_ai_action")).toHaveLength(0);
  });
});

describe("grid wiring", () => {
  it("leaves out disabled built-ins in grid and palette, keeping the order", async () => {
    await showText("x", defaultSettings({ disabledBuiltIns: ["search"] }));
    const labels = within(screen.getByTestId("builtin-cards"))
      .getAllByRole("button", { name: /\w/ })
      .filter((b) => b.hasAttribute("data-action-id"))
      .map((b) => b.getAttribute("data-action-id"));
    expect(labels).toEqual([
      "fix-grammar",
      "rewrite",
      "make-shorter",
      "make-longer",
      "explain",
      "extract-links",
    ]);
    fireEvent.keyDown(window, { key: "/" });
    expect(screen.queryByRole("option", { name: /Search/ })).toBeNull();
    expect(screen.getAllByRole("option")).toHaveLength(6);
  });

  it("offers only enabled custom prompts", async () => {
    await showText(
      "x",
      defaultSettings({
        customPrompts: [
          { id: "a", label: "Alpha", prompt: "A {{text}}", enabled: true },
          { id: "b", label: "Beta", prompt: "B {{text}}", enabled: false },
        ],
      }),
    );
    expect(screen.getByText("Alpha")).toBeInTheDocument();
    expect(screen.queryByText("Beta")).toBeNull();
  });

  it("a star toggles the favourite, re-reads the settings, and runs nothing", async () => {
    await showText();
    shell.reply(
      "get_settings",
      defaultSettings({ favoriteActions: ["explain"] }),
    );
    fireEvent.click(
      within(card("Explain").parentElement!).getByTitle("Add to favorites"),
    );
    await waitFor(() =>
      expect(
        within(card("Explain").parentElement!).getByTitle(
          "Remove from favorites",
        ),
      ),
    );
    expect(shell.callsOf("toggle_action_favorite")[0].args).toEqual({
      actionId: "explain",
    });
    expect(shell.callsOf("run_ai_action")).toHaveLength(0);
    expect(view()).toBe("actions");
  });

  it("the palette runs the chosen entry", async () => {
    shell.reply("run_ai_action", { result: "r", error: null });
    await showText();
    fireEvent.keyDown(window, { key: "/" });
    fireEvent.keyDown(window, { key: "ArrowDown" });
    fireEvent.keyDown(window, { key: "Enter" });
    await waitFor(() => expect(view()).toBe("result"));
    expect((shell.callsOf("run_ai_action")[0].args as any).request.prompt).toBe(
      builtInActions[1].prompt,
    );
  });
});

describe("history", () => {
  it("shows a picked entry's output as the result", async () => {
    shell.reply("get_history", [
      {
        id: "1-a",
        timestamp: Date.now(),
        inputText: "in",
        outputText: "old output",
        actionLabel: "Rewrite",
        isFavorite: false,
      },
    ]);
    await showText();
    fireEvent.click(screen.getByTitle("View history"));
    fireEvent.click(await screen.findByTestId("history-item"));
    expect(view()).toBe("result");
    expect(resultText()).toBe("old output");
    fireEvent.click(screen.getByRole("button", { name: "↳ Paste" }));
    expect(shell.callsOf("paste_formatted_text")[0].args).toEqual({
      text: "old output",
      formattingMode: "auto",
    });
  });
});

describe("paste check", () => {
  it.each([
    ["paste", false, true],
    ["paste", true, false],
    ["clipboard", false, false],
  ])(
    "outputMode %s with pasteable %s disables Paste: %s",
    async (mode, pasteable, disabled) => {
      shell.reply("run_ai_action", { result: "r", error: null });
      shell.reply("check_pasteable", { pasteable, reason: "always" });
      await showText("x", defaultSettings({ outputMode: mode }));
      fireEvent.click(card("Rewrite"));
      await waitFor(() => expect(view()).toBe("result"));
      const paste = screen.getByRole("button", { name: "↳ Paste" });
      await waitFor(() =>
        expect(paste.hasAttribute("disabled")).toBe(disabled),
      );
      expect(paste).toHaveAttribute(
        "title",
        disabled ? "Cannot paste in this location" : "",
      );
      expect(shell.callsOf("check_pasteable")).toHaveLength(
        mode === "paste" ? 1 : 0,
      );
    },
  );
});

describe("search view", () => {
  const engines = [
    {
      id: "g",
      name: "Google",
      url: "https://www.google.com/search?q={{query}}",
      enabled: true,
    },
    {
      id: "d",
      name: "Duck",
      url: "duckduckgo.com/?q={{query}}&again={{query}}",
      enabled: true,
    },
    {
      id: "c",
      name: "Caps",
      url: "HTTPS://caps.example/{{query}}",
      enabled: true,
    },
    { id: "n", name: "Plain", url: "http://plain.example/", enabled: true },
    {
      id: "x",
      name: "Off",
      url: "https://off.example/{{query}}",
      enabled: false,
    },
  ];

  async function openSearch(text: string) {
    await showText(text, defaultSettings({ customSearchEngines: engines }));
    fireEvent.click(card("Search"));
    expect(view()).toBe("search");
  }

  it.each([
    ["Google", "https://www.google.com/search?q=salt%20%26%20pepper"],
    [
      "Duck",
      "https://duckduckgo.com/?q=salt%20%26%20pepper&again=salt%20%26%20pepper",
    ],
    ["Caps", "https://HTTPS://caps.example/salt%20%26%20pepper"],
    ["Plain", "http://plain.example/"],
  ])("%s opens %s after recording the search", async (name, url) => {
    await openSearch("x");
    const box = screen.getByPlaceholderText("Enter search query...");
    expect(box).toHaveValue("x");
    expect(box).toHaveFocus();
    fireEvent.change(box, { target: { value: " salt & pepper " } });
    fireEvent.click(screen.getByRole("button", { name }));
    await waitFor(() => expect(shell.commands()).toContain("hide_floating"));
    expect(shell.commands().slice(-3)).toEqual([
      "add_history_item",
      "open_url",
      "hide_floating",
    ]);
    expect(shell.callsOf("add_history_item")[0].args).toEqual({
      item: {
        inputText: "salt & pepper",
        outputText: `Opened ${name} search`,
        actionLabel: `Search: ${name}`,
        isFavorite: false,
      },
    });
    expect(shell.callsOf("open_url")[0].args).toEqual({ url });
    expect(view()).toBe("search");
  });

  it("offers only enabled engines and disables them for a blank query", async () => {
    await openSearch("q");
    expect(screen.queryByRole("button", { name: "Off" })).toBeNull();
    expect(
      screen.getByText("Click a search engine to open results in browser"),
    ).toBeVisible();
    fireEvent.change(screen.getByPlaceholderText("Enter search query..."), {
      target: { value: "  " },
    });
    expect(screen.getByRole("button", { name: "Google" })).toBeDisabled();
    expect(
      screen.getByText("Enter a query above to enable quick search"),
    ).toBeVisible();
  });

  it("a failed search shows the alert and stays", async () => {
    shell.reject("add_history_item", "disk full");
    await openSearch("q");
    fireEvent.click(screen.getByRole("button", { name: "Google" }));
    await waitFor(() =>
      expect(shell.alerts).toEqual(["Failed to open search: disk full"]),
    );
    expect(shell.callsOf("open_url")).toHaveLength(0);
    expect(view()).toBe("search");
  });

  it("Escape in the query box goes back and hides the window", async () => {
    await openSearch("q");
    fireEvent.keyDown(screen.getByPlaceholderText("Enter search query..."), {
      key: "Escape",
    });
    expect(view()).toBe("actions");
    expect(shell.commands()).toContain("hide_floating");
    fireEvent.click(card("Search"));
    fireEvent.click(screen.getByRole("button", { name: "← Back to Actions" }));
    expect(view()).toBe("actions");
  });
});

describe("permission poll", () => {
  it("asks every 800 ms, confirms the grant and hides 2500 ms later", async () => {
    vi.useFakeTimers({
      toFake: ["setInterval", "setTimeout", "clearInterval", "clearTimeout"],
    });
    let granted = false;
    let calls = 0;
    shell.reply("check_accessibility_permission", () => {
      calls++;
      return calls === 2 ? Promise.reject("busy") : { granted };
    });
    shell.reply("get_settings", defaultSettings());
    render(<FloatingPopup />, { container: root });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    await show("__accessibility_denied__");
    expect(
      screen.getByText("Accessibility Permission Required"),
    ).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "← Back" })).toBeNull();
    fireEvent.click(
      screen.getByRole("button", { name: "Open Accessibility Settings →" }),
    );
    expect(shell.commands()).toContain("open_accessibility_settings");

    await act(async () => {
      await vi.advanceTimersByTimeAsync(799);
    });
    expect(calls).toBe(0);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(calls).toBe(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1600);
    });
    expect(calls).toBe(3);
    expect(
      screen.getByText("Accessibility Permission Required"),
    ).toBeInTheDocument();

    granted = true;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(800);
    });
    expect(screen.getByText("Permission Granted!")).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2400);
    });
    expect(calls).toBe(4);
    expect(shell.callsOf("hide_floating")).toHaveLength(0);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(100);
    });
    expect(shell.callsOf("hide_floating")).toHaveLength(1);
  });

  it("a desktop that lacks what the road needs is named in place of the steps", async () => {
    vi.useFakeTimers({
      toFake: ["setInterval", "setTimeout", "clearInterval", "clearTimeout"],
    });
    const missing = [
      "The desktop lets no program read the selection (no data-control protocol).",
    ];
    shell.reply("check_accessibility_permission", () => ({
      granted: false,
      missing,
    }));
    shell.reply("get_settings", defaultSettings());
    render(<FloatingPopup />, { container: root });
    await show("__accessibility_denied__");
    expect(
      screen.getByText("Open Accessibility Settings →"),
    ).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(800);
    });
    expect(screen.getByTestId("access-missing")).toHaveTextContent(missing[0]);
    expect(screen.queryByText("Open Accessibility Settings →")).toBeNull();
  });

  it("a repeated denial keeps one timer; a denial after the grant starts a fresh poll", async () => {
    vi.useFakeTimers({
      toFake: ["setInterval", "setTimeout", "clearInterval", "clearTimeout"],
    });
    let granted = false;
    shell.reply("check_accessibility_permission", () => ({ granted }));
    shell.reply("get_settings", defaultSettings());
    render(<FloatingPopup />, { container: root });
    const tick = async (ms: number) =>
      act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
    await show("__accessibility_denied__");
    await tick(400);
    await show("__accessibility_denied__");
    await tick(400);
    expect(shell.callsOf("check_accessibility_permission")).toHaveLength(1);
    granted = true;
    await tick(800);
    expect(screen.getByText("Permission Granted!")).toBeInTheDocument();
    await tick(1600);
    expect(shell.callsOf("check_accessibility_permission")).toHaveLength(2);
    granted = false;
    await show("__accessibility_denied__");
    expect(
      screen.getByText("Accessibility Permission Required"),
    ).toBeInTheDocument();
    await tick(800);
    expect(shell.callsOf("check_accessibility_permission")).toHaveLength(3);
    await tick(1000);
    expect(shell.callsOf("hide_floating")).toHaveLength(1);
    expect(
      screen.getByText("Accessibility Permission Required"),
    ).toBeInTheDocument();
  });

  it("stops when the text changes; a late reply does not close the window", async () => {
    vi.useFakeTimers({
      toFake: ["setInterval", "setTimeout", "clearInterval", "clearTimeout"],
    });
    const pending = deferred<{ granted: boolean }>();
    shell.reply("check_accessibility_permission", () => pending.promise);
    shell.reply("get_settings", defaultSettings());
    render(<FloatingPopup />, { container: root });
    await show("__accessibility_denied__");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(800);
    });
    await show("a new text");
    await act(async () => {
      pending.resolve({ granted: true });
      await vi.advanceTimersByTimeAsync(5000);
    });
    expect(shell.callsOf("check_accessibility_permission")).toHaveLength(1);
    expect(shell.callsOf("hide_floating")).toHaveLength(0);
    expect(view()).toBe("actions");
  });
});
