import { beforeEach, describe, expect, it } from "vitest";
import { electronAPI, type ElectronAPI } from "./bridge";
import { FakeShell, installFakeShell } from "./test/fakeShell";

const flush = () => new Promise((r) => setTimeout(r, 0));

type Row = [keyof ElectronAPI, unknown[], string, object, "promise" | "fire"];

const request = { prompt: "p {{text}}", text: "t", provider: "openai" };
const item = {
  inputText: "a",
  outputText: "b",
  actionLabel: "c",
  isFavorite: false,
};
const settings = { theme: "dark", customPrompts: [] };

const table: Row[] = [
  ["getSelectedText", [], "get_selected_text", {}, "promise"],
  ["runAIAction", [request], "run_ai_action", { request }, "promise"],
  ["getSettings", [], "get_settings", {}, "promise"],
  ["saveSettings", [settings], "save_settings", { settings }, "promise"],
  ["exportSettings", [], "export_settings", {}, "promise"],
  ["importSettings", [], "import_settings", {}, "promise"],
  ["hideFloating", [], "hide_floating", {}, "fire"],
  ["copyToClipboard", ["x"], "copy_to_clipboard", { text: "x" }, "fire"],
  ["pasteText", ["x"], "paste_text", { text: "x" }, "fire"],
  [
    "pasteHtml",
    ["<b>x</b>", "x"],
    "paste_html",
    { html: "<b>x</b>", text: "x" },
    "fire",
  ],
  [
    "pasteFormattedText",
    ["x", "auto"],
    "paste_formatted_text",
    { text: "x", formattingMode: "auto" },
    "fire",
  ],
  ["checkPasteable", [], "check_pasteable", {}, "promise"],
  ["openSettings", [], "open_settings", { tab: null }, "fire"],
  ["openSettings", [null], "open_settings", { tab: null }, "fire"],
  ["openSettings", ["prompts"], "open_settings", { tab: "prompts" }, "fire"],
  ["openSettings", [""], "open_settings", { tab: "" }, "fire"],
  ["searchGoogle", ["q"], "search_google", { query: "q" }, "promise"],
  ["openUrl", ["https://a.b"], "open_url", { url: "https://a.b" }, "fire"],
  [
    "tryOpenUrl",
    ["https://a.b"],
    "open_url",
    { url: "https://a.b" },
    "promise",
  ],
  ["extractLinks", ["t"], "extract_links", { text: "t" }, "promise"],
  ["getHistory", [], "get_history", {}, "promise"],
  ["addHistoryItem", [item], "add_history_item", { item }, "promise"],
  ["toggleFavorite", ["1-a"], "toggle_favorite", { id: "1-a" }, "promise"],
  ["clearHistory", [], "clear_history", {}, "promise"],
  [
    "toggleActionFavorite",
    ["rewrite"],
    "toggle_action_favorite",
    { actionId: "rewrite" },
    "promise",
  ],
  ["getLogFilePath", [], "get_log_file_path", {}, "promise"],
  ["getHotkeyRoad", [], "get_hotkey_road", {}, "promise"],
  ["openLogFile", [], "open_log_file", {}, "promise"],
  ["showWarning", ["w"], "show_warning", { message: "w" }, "promise"],
  ["closeWindow", [], "close_settings_window", {}, "fire"],
  ["openAccessibilitySettings", [], "open_accessibility_settings", {}, "fire"],
  [
    "checkAccessibilityPermission",
    [],
    "check_accessibility_permission",
    {},
    "promise",
  ],
  ["checkForUpdates", [], "check_for_updates", {}, "promise"],
];

describe("electronAPI", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = installFakeShell();
  });

  it("installs itself on window", () => {
    expect(window.electronAPI).toBe(electronAPI);
  });

  it.each(table)(
    "%s(%j) sends %s with %j (%s)",
    async (method, args, command, sent, kind) => {
      shell.reply(command, { reply: command });
      const out = (electronAPI[method] as (...a: unknown[]) => unknown)(
        ...args,
      );
      expect(shell.calls).toEqual([{ command, args: sent }]);
      if (kind === "promise") {
        await expect(out).resolves.toEqual({ reply: command });
        shell.reject(command, "boom");
        await expect(
          (electronAPI[method] as (...a: unknown[]) => unknown)(...args),
        ).rejects.toBe("boom");
      } else {
        expect(out).toBeUndefined();
        // A rejected fire-and-forget call must not surface as an unhandled rejection.
        shell.reject(command, "boom");
        (electronAPI[method] as (...a: unknown[]) => unknown)(...args);
        await flush();
      }
    },
  );

  it("answers OCR at once without a back-end call", async () => {
    const expected = { text: "", error: "OCR not available in this version" };
    await expect(electronAPI.performOCR()).resolves.toEqual(expected);
    await expect(electronAPI.performOCRFromFile("ignored")).resolves.toEqual(
      expected,
    );
    expect(shell.calls).toEqual([]);
  });

  it.each([
    ["onShowFloating", "show-floating"],
    ["onNavigateToTab", "navigate-to-tab"],
    ["onSaveBeforeClose", "save-before-close"],
  ] as const)(
    "%s hands the payload of %s to the callback until unsubscribed",
    async (m, ev) => {
      const got: unknown[] = [];
      const off = electronAPI[m]((p: unknown) => got.push(p));
      await flush();
      shell.emit(ev, "one");
      shell.emit("other-event", "ignored");
      off();
      shell.emit(ev, "two");
      expect(got).toEqual(["one"]);
      expect(shell.unlistened).toEqual([{ event: ev, id: 1 }]);
      expect(shell.listenerCount(ev)).toBe(0);
    },
  );

  it("an unsubscribe before registration still removes the subscription", async () => {
    shell = installFakeShell({ holdListens: true });
    const got: unknown[] = [];
    const off = electronAPI.onNavigateToTab((t) => got.push(t));
    off();
    expect(shell.unlistened).toEqual([]);
    shell.releaseListens();
    await flush();
    expect(shell.unlistened).toEqual([{ event: "navigate-to-tab", id: 1 }]);
    expect(shell.listenerCount("navigate-to-tab")).toBe(0);
    shell.emit("navigate-to-tab", "prompts");
    expect(got).toEqual([]);
  });
});
