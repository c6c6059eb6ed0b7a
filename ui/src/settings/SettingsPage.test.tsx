import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../test/fakeShell";
import type { AppSettings, CustomPrompt, CustomSearchEngine } from "../types";
import { standingOut } from "../theme";
import { sessionOnlyNotice } from "./ApiKeysSection";
import SettingsPage, {
  saveFailedNotice,
  unreadableNotice,
} from "./SettingsPage";

const promptA: CustomPrompt = {
  id: "prompt-1-a",
  label: "Alpha",
  prompt: "A {{text}}",
  icon: "🔥",
  enabled: true,
};
const promptB: CustomPrompt = {
  id: "prompt-2-b",
  label: "Beta",
  prompt: "B {{text}}",
  icon: "💎",
  enabled: true,
};
const engineA: CustomSearchEngine = {
  id: "custom-1",
  name: "Docs",
  url: "https://docs.example/?q={{query}}",
  enabled: true,
};

// The settings object as get_settings answers it for a used installation.
function stored(overrides: Partial<AppSettings> = {}): AppSettings {
  return {
    anthropicKey: "sk-ant-stored",
    anthropicModel: "claude-3-5-sonnet-20241022",
    autoEmbedLinks: true,
    customHeaderColor: "",
    customPrompts: [promptA, promptB],
    customSearchEngines: [engineA],
    customThemeColor: "",
    defaultProvider: "anthropic",
    disabledBuiltIns: ["explain"],
    favoriteActions: ["rewrite"],
    formattingMode: "auto",
    history: [],
    hotkey: "CommandOrControl+Shift+K",
    openaiKey: "sk-stored",
    openaiModel: "gpt-4-turbo",
    outputMode: "paste",
    stickyTooltip: false,
    theme: "light",
    tooltipHeight: 600,
    tooltipWidth: 400,
    ...overrides,
  };
}

// What a save sends of that: the API keys only when edited.
function sentBack(overrides: Partial<AppSettings> = {}): AppSettings {
  const { openaiKey: _o, anthropicKey: _a, ...rest } = stored(overrides);
  return rest;
}

let shell: FakeShell;

const settle = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
const wait = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });

async function openWindow(reply: unknown = stored()) {
  shell.reply("get_settings", reply);
  const view = render(<SettingsPage />);
  await settle();
  return view;
}

const saves = () =>
  shell
    .callsOf("save_settings")
    .map((c) => (c.args as { settings: AppSettings }).settings);
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const saveButton = () => button(/Save Settings|✓ Saved!/);
const tab = (name: string) => screen.getByRole("tab", { name });
const outer = (container: HTMLElement) =>
  container.firstElementChild as HTMLElement;
const recorder = () =>
  screen.getByText(/⌘|CmdOrCtrl|Press your/, { selector: "[role=button]" });

function recordHotkey(key: string, mods: object) {
  fireEvent.click(recorder());
  fireEvent.keyDown(recorder(), {
    key,
    code: `Key${key.toUpperCase()}`,
    ...mods,
  });
}

function typeInto(el: HTMLElement, value: string) {
  fireEvent.change(el, { target: { value } });
}

beforeEach(() => {
  vi.useFakeTimers();
  shell = installFakeShell();
  shell.reply("save_settings", { success: true });
  Element.prototype.scrollIntoView = () => {};
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete (Element.prototype as Partial<Element>).scrollIntoView;
});

describe("opening", () => {
  it("shows the defaults at once, then the stored settings, and saves nothing", async () => {
    let answer: (v: unknown) => void = () => {};
    shell.reply("get_settings", () => new Promise((r) => (answer = r)));
    const { container } = render(<SettingsPage />);
    expect(screen.getByText("Wordlark Settings")).toBeInTheDocument();
    expect(
      screen.getByText(
        "Configure your AI providers, hotkeys, and custom prompts",
      ),
    ).toBeInTheDocument();
    expect(tab("General")).toHaveAttribute("aria-selected", "true");
    expect(recorder()).toHaveTextContent("CmdOrCtrl + ⇧ + Space");
    expect(button("☀️ Light")).toHaveAttribute("aria-pressed", "true");
    answer(stored({ theme: "dark" }));
    await settle();
    expect(recorder()).toHaveTextContent("⌘/Ctrl + ⇧ + K");
    expect(outer(container)).toHaveClass("settings-dark");
    expect(saveButton()).toBeDisabled();
    expect(saveButton()).toHaveTextContent("Save Settings");
    expect(saveButton()).toHaveClass("bg-gray-200", "text-gray-400");
    // The hotkey editor asks whether the desktop keeps a shortcut of ours.
    expect(shell.calls).toEqual([
      { command: "get_desktop_shortcut", args: {} },
      { command: "get_settings", args: {} },
      { command: "get_hotkey_road", args: {} },
    ]);
  });

  it.each([
    ["keyGrab", "press this shortcut to open Wordlark"],
    ["portal", "through its global shortcuts"],
    ["desktopShortcut", "bind a key to the command: wordlark --toggle"],
    [null, "press this shortcut to open Wordlark"],
  ])("says which hotkey road is in force: %s", async (road, words) => {
    shell.reply("get_hotkey_road", road === null ? null : { road });
    await openWindow();
    expect(document.querySelector("[data-hotkey-road]")?.textContent).toContain(
      words,
    );
  });

  it("lists the tabs in order and switches between them", async () => {
    await openWindow();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual([
      "General",
      "Prompts",
      "Search Engines",
    ]);
    fireEvent.click(tab("Prompts"));
    expect(screen.getByText("Built-in Actions")).toBeInTheDocument();
    expect(screen.getByText("Custom Prompts")).toBeInTheDocument();
    expect(screen.queryByText("Global Hotkey")).toBeNull();
    fireEvent.click(tab("Search Engines"));
    expect(screen.getByText("Custom Search Engines")).toBeInTheDocument();
    fireEvent.click(tab("General"));
    for (const title of [
      "Global Hotkey",
      "Appearance",
      "Auto-Embed Links",
      "Sticky Tooltip",
      "App Updates",
      "Debug",
    ]) {
      expect(screen.getByText(title)).toBeInTheDocument();
    }
  });

  it("decides the hotkey editor's mode anew when the General tab comes back", async () => {
    await openWindow(stored({ hotkey: "CommandOrControl+Shift+A" }));
    expect(screen.queryByRole("combobox")).toBeNull();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(tab("General"));
    expect(screen.getByRole("combobox")).toHaveValue(
      "CommandOrControl+Shift+A",
    );
  });

  it("drops an editor's state when its tab is left", async () => {
    await openWindow();
    fireEvent.click(tab("Search Engines"));
    fireEvent.click(button("+ Add Engine"));
    typeInto(screen.getByLabelText("Engine Name"), "Half");
    fireEvent.click(tab("General"));
    fireEvent.click(tab("Search Engines"));
    expect(screen.queryByLabelText("Engine Name")).toBeNull();
    fireEvent.click(button("+ Add Engine"));
    expect(screen.getByLabelText("Engine Name")).toHaveValue("");
  });
});

describe("navigate-to-tab", () => {
  it.each([
    ["prompts", "Prompts"],
    ["search-engines", "Search Engines"],
    ["general", "General"],
    ["history", "Search Engines"],
    ["Prompts", "Search Engines"],
    ["", "Search Engines"],
  ])("the payload %j leaves %s active", async (payload, active) => {
    const { unmount } = await openWindow();
    act(() => shell.emit("navigate-to-tab", "search-engines"));
    act(() => shell.emit("navigate-to-tab", payload));
    expect(tab(active)).toHaveAttribute("aria-selected", "true");
    unmount();
    await settle();
    expect(shell.listenerCount("navigate-to-tab")).toBe(0);
  });
});

describe("automatic save", () => {
  type Row = [string, () => void, keyof AppSettings, unknown];
  const onPrompts = (fn: () => void) => () => {
    fireEvent.click(tab("Prompts"));
    fn();
  };
  const onEngines = (fn: () => void) => () => {
    fireEvent.click(tab("Search Engines"));
    fn();
  };
  const promptRow = (i: number) =>
    screen
      .getAllByRole("listitem")
      .filter(
        (li) =>
          li.closest("section")?.textContent?.includes("Custom Prompts") &&
          li.querySelector("button"),
      )[i];

  const rows: Row[] = [
    [
      "adding a custom prompt",
      onPrompts(() => {
        fireEvent.click(button("+ Add Prompt"));
        typeInto(screen.getByLabelText("Label"), " Gamma ");
        typeInto(screen.getByLabelText("Prompt Template"), "G {{text}}");
        fireEvent.click(button("Add"));
      }),
      "customPrompts",
      [
        promptA,
        promptB,
        {
          id: expect.stringMatching(/^prompt-\d+-[0-9a-z]{0,6}$/),
          label: "Gamma",
          prompt: "G {{text}}",
          icon: "✨",
          enabled: true,
        },
      ],
    ],
    [
      "moving a custom prompt",
      onPrompts(() =>
        fireEvent.click(screen.getAllByRole("button", { name: "▼" })[0]),
      ),
      "customPrompts",
      [promptB, promptA],
    ],
    [
      "switching a custom prompt off",
      onPrompts(() =>
        fireEvent.click(
          within(promptRow(1)).getByRole("button", { name: "On" }),
        ),
      ),
      "customPrompts",
      [promptA, { ...promptB, enabled: false }],
    ],
    [
      "editing a custom prompt",
      onPrompts(() => {
        fireEvent.click(
          within(promptRow(0)).getByRole("button", { name: "Edit" }),
        );
        typeInto(screen.getByLabelText("Label"), "Alpha 2");
        fireEvent.click(button("Update"));
      }),
      "customPrompts",
      [{ ...promptA, label: "Alpha 2" }, promptB],
    ],
    [
      "deleting a custom prompt",
      onPrompts(() =>
        fireEvent.click(
          within(promptRow(0)).getByRole("button", { name: "Delete" }),
        ),
      ),
      "customPrompts",
      [promptB],
    ],
    [
      "unchecking a built-in action",
      onPrompts(() =>
        fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ })),
      ),
      "disabledBuiltIns",
      ["explain", "fix-grammar"],
    ],
    [
      "checking a built-in action",
      onPrompts(() =>
        fireEvent.click(screen.getByRole("checkbox", { name: /Explain/ })),
      ),
      "disabledBuiltIns",
      [],
    ],
    [
      "adding a search engine",
      onEngines(() => {
        fireEvent.click(button("+ Add Engine"));
        typeInto(screen.getByLabelText("Engine Name"), "Wiki");
        typeInto(
          screen.getByLabelText("Search URL Template"),
          "en.wikipedia.org/wiki/{{query}}",
        );
        fireEvent.click(button("Add Search Engine"));
      }),
      "customSearchEngines",
      [
        engineA,
        {
          id: expect.stringMatching(/^custom-\d+$/),
          name: "Wiki",
          url: "en.wikipedia.org/wiki/{{query}}",
          enabled: true,
        },
      ],
    ],
    [
      "switching a search engine off",
      onEngines(() =>
        fireEvent.click(screen.getByRole("checkbox", { name: "Enable Docs" })),
      ),
      "customSearchEngines",
      [{ ...engineA, enabled: false }],
    ],
    [
      "editing a search engine",
      onEngines(() => {
        fireEvent.click(button("Edit"));
        typeInto(screen.getByPlaceholderText("Engine Name"), "Docs 2");
        fireEvent.click(button("Save"));
      }),
      "customSearchEngines",
      [{ ...engineA, name: "Docs 2" }],
    ],
    [
      "removing a search engine",
      onEngines(() => fireEvent.click(button("Remove"))),
      "customSearchEngines",
      [],
    ],
  ];

  it.each(rows)(
    "%s is stored at once, in one save of the whole settings",
    async (_what, act_, key, value) => {
      await openWindow();
      act_();
      expect(saves()).toEqual([{ ...sentBack(), [key]: value }]);
      await settle();
      expect(saves()).toHaveLength(1);
      expect(saveButton()).toBeDisabled();
    },
  );

  it.each([
    [
      "recording a hotkey",
      () => recordHotkey("j", { ctrlKey: true }),
      { hotkey: "CommandOrControl+J" },
    ],
    [
      "switching link embedding off",
      () =>
        fireEvent.click(
          screen.getByLabelText("Enable automatic link embedding"),
        ),
      { autoEmbedLinks: false },
    ],
    [
      "pinning the tooltip",
      () =>
        fireEvent.click(
          screen.getByLabelText(
            "Pin tooltip (stays open until manually closed)",
          ),
        ),
      { stickyTooltip: true },
    ],
  ])(
    "%s only makes the settings dirty; the Save button stores it",
    async (_what, change, changed) => {
      await openWindow();
      change();
      await settle();
      expect(saves()).toEqual([]);
      expect(saveButton()).toBeEnabled();
      fireEvent.click(saveButton());
      expect(saves()).toEqual([{ ...sentBack(), ...changed }]);
      await settle();
      expect(saveButton()).toHaveTextContent("✓ Saved!");
    },
  );

  it("a later automatic save carries an unsaved hotkey and clears the dirty state", async () => {
    await openWindow();
    recordHotkey("j", { ctrlKey: true });
    expect(saveButton()).toBeEnabled();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Rewrite/ }));
    expect(saves()).toEqual([
      {
        ...sentBack(),
        hotkey: "CommandOrControl+J",
        disabledBuiltIns: ["explain", "rewrite"],
      },
    ]);
    await settle();
    expect(saveButton()).toBeDisabled();
  });

  it("each change is its own save, and replies in any order leave the state as its own reply says", async () => {
    const answers: (() => void)[] = [];
    shell.reply(
      "save_settings",
      () => new Promise((r) => answers.push(() => r({ success: true }))),
    );
    await openWindow();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    fireEvent.click(screen.getByRole("checkbox", { name: /Rewrite/ }));
    expect(saves().map((s) => s.disabledBuiltIns)).toEqual([
      ["explain", "fix-grammar"],
      ["explain", "fix-grammar", "rewrite"],
    ]);
    answers[1]();
    await settle();
    expect(saveButton()).toBeDisabled();
    // The older reply comes last: its object is now the saved one, so the window is dirty again.
    answers[0]();
    await settle();
    expect(saveButton()).toBeEnabled();
    expect(saves()).toHaveLength(2);
  });

  it("a rejected automatic save leaves the settings dirty", async () => {
    shell.reject("save_settings", "store gone");
    await openWindow();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    await settle();
    expect(saves()).toHaveLength(1);
    expect(saveButton()).toBeEnabled();
    expect(saveButton()).toHaveTextContent("Save Settings");
  });

  it("sends back the keys it does not edit as they were loaded, favourites among them, and no API key it did not change", async () => {
    await openWindow();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    const [sent] = saves();
    expect(sent).toMatchObject({
      favoriteActions: ["rewrite"],
      outputMode: "paste",
      tooltipWidth: 400,
      history: [],
    });
    expect(Object.keys(sent)).toEqual(
      Object.keys(stored()).filter(
        (k) => k !== "openaiKey" && k !== "anthropicKey",
      ),
    );
  });
});

describe("API Keys", () => {
  const field = (name: string) => screen.getByLabelText(name);
  const provider = (name: string) => screen.getByRole("radio", { name });

  it("shows the provider and both keys hidden, each with its own show/hide toggle", async () => {
    await openWindow();
    expect(provider("Anthropic")).toBeChecked();
    expect(provider("OpenAI")).not.toBeChecked();
    expect(
      within(screen.getByRole("group", { name: "Default Provider" }))
        .getAllByRole("radio")
        .map((r) => r.getAttribute("value")),
    ).toEqual(["openai", "anthropic"]);
    expect(field("OpenAI API Key")).toHaveAttribute("type", "password");
    expect(field("OpenAI API Key")).toHaveValue("sk-stored");
    expect(field("Anthropic API Key")).toHaveAttribute("type", "password");
    fireEvent.click(button("Show OpenAI API Key"));
    expect(field("OpenAI API Key")).toHaveAttribute("type", "text");
    expect(field("Anthropic API Key")).toHaveAttribute("type", "password");
    fireEvent.click(button("Hide OpenAI API Key"));
    expect(field("OpenAI API Key")).toHaveAttribute("type", "password");
  });

  it.each<[string, () => void, Partial<AppSettings>, string[]]>([
    [
      "a typed key goes out with the Save",
      () => typeInto(field("OpenAI API Key"), "sk-new"),
      { openaiKey: "sk-new" },
      ["anthropicKey"],
    ],
    [
      "a cleared key goes out empty, which removes it",
      () => typeInto(field("Anthropic API Key"), ""),
      { anthropicKey: "" },
      ["openaiKey"],
    ],
    [
      "untouched keys are not sent",
      () => undefined,
      {},
      ["openaiKey", "anthropicKey"],
    ],
    [
      "a key typed back to what it was is not sent",
      () => {
        typeInto(field("OpenAI API Key"), "sk-other");
        typeInto(field("OpenAI API Key"), "sk-stored");
      },
      {},
      ["openaiKey", "anthropicKey"],
    ],
    [
      "a provider switch sets defaultProvider",
      () => fireEvent.click(provider("OpenAI")),
      { defaultProvider: "openai" },
      ["openaiKey", "anthropicKey"],
    ],
  ])("%s", async (_name, edit, expected, absent) => {
    const log = vi.spyOn(console, "log");
    await openWindow();
    edit();
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    await settle();
    expect(saves()).toHaveLength(0);
    fireEvent.click(saveButton());
    await settle();
    const [sent] = saves();
    expect(sent).toMatchObject({ ...expected, autoEmbedLinks: false });
    for (const key of absent) expect(sent).not.toHaveProperty(key);
    expect(saveButton()).toHaveTextContent("✓ Saved!");
    await wait(2000);
    expect(saveButton()).toBeDisabled();
    expect(log).not.toHaveBeenCalled();
  });

  it("a key already saved is not sent again by the next automatic save", async () => {
    await openWindow();
    typeInto(field("OpenAI API Key"), "sk-new");
    fireEvent.click(saveButton());
    await settle();
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    await settle();
    expect(saves().map((s) => s.openaiKey)).toEqual(["sk-new", undefined]);
  });

  it("a key the keyring did not take is said to be kept for this session only, until a save of it is kept", async () => {
    await openWindow();
    shell.reply("save_settings", {
      keptForSession: ["openaiKey"],
      success: true,
    });
    typeInto(field("OpenAI API Key"), "sk-new");
    fireEvent.click(saveButton());
    await settle();
    expect(saveButton()).toHaveTextContent("✓ Saved!");
    expect(screen.getAllByText(sessionOnlyNotice)).toHaveLength(1);
    // A save that does not carry the key leaves the notice.
    shell.reply("save_settings", { success: true });
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    fireEvent.click(saveButton());
    await settle();
    expect(screen.getAllByText(sessionOnlyNotice)).toHaveLength(1);
    typeInto(field("OpenAI API Key"), "sk-newer");
    fireEvent.click(saveButton());
    await settle();
    expect(screen.queryByText(sessionOnlyNotice)).toBeNull();
  });
});

describe("Save button", () => {
  // Ocean's accent is darkened until white text reads on it.
  it.each([
    ["", "linear-gradient(to right, #7c3aed, #9333ea)"],
    ["#0ea5e9", "linear-gradient(to right, #0a7aac, #096e9b)"],
  ])("while dirty with accent %j shows %s", async (accent, background) => {
    await openWindow(stored({ customThemeColor: accent }));
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    expect(saveButton()).toHaveStyle({ background });
    expect(saveButton()).toHaveClass("text-white");
  });

  it("shows ✓ Saved! for 2000 ms after the reply, then is grey and disabled again", async () => {
    let answer: () => void = () => {};
    shell.reply(
      "save_settings",
      () => new Promise((r) => (answer = () => r({ success: true }))),
    );
    await openWindow();
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    fireEvent.click(saveButton());
    await settle();
    expect(saveButton()).toHaveTextContent("Save Settings");
    answer();
    await settle();
    expect(saveButton()).toHaveTextContent("✓ Saved!");
    expect(saveButton()).toHaveClass("bg-green-500", "text-white");
    expect(saveButton()).toBeEnabled();
    await wait(1999);
    expect(saveButton()).toHaveTextContent("✓ Saved!");
    await wait(1);
    expect(saveButton()).toHaveTextContent("Save Settings");
    expect(saveButton()).toBeDisabled();
  });

  it("a second save does not extend the first one's ✓ Saved!", async () => {
    await openWindow();
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    fireEvent.click(saveButton());
    await settle();
    await wait(1000);
    fireEvent.click(saveButton());
    await settle();
    expect(saves()).toHaveLength(2);
    await wait(1000);
    expect(saveButton()).toHaveTextContent("Save Settings");
  });

  it("a save the store could not write shows its cause and keeps the edits for a second try", async () => {
    const cause =
      "cannot write /cfg/wordlark-settings.json: No space left on device";
    shell.reply("save_settings", { error: cause, success: false });
    await openWindow();
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    fireEvent.click(saveButton());
    await settle();
    expect(screen.getByRole("alert")).toHaveTextContent(
      saveFailedNotice(cause),
    );
    expect(saveButton()).toHaveTextContent("Save Settings");
    expect(saveButton()).toBeEnabled();
    expect(
      screen.getByLabelText("Enable automatic link embedding"),
    ).not.toBeChecked();
    shell.reply("save_settings", { success: true });
    fireEvent.click(saveButton());
    await settle();
    expect(saves().map((s) => s.autoEmbedLinks)).toEqual([false, false]);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(saveButton()).toHaveTextContent("✓ Saved!");
  });

  it("a rejected save shows nothing and stays dirty", async () => {
    shell.reject("save_settings", "boom");
    await openWindow();
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    fireEvent.click(saveButton());
    await settle();
    expect(saveButton()).toHaveTextContent("Save Settings");
    expect(saveButton()).toBeEnabled();
  });
});

describe("closing the window", () => {
  const closeAsked = () => {
    const event = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  };

  it("asks before closing only while edits of the Save button are not saved", async () => {
    await openWindow();
    expect(closeAsked()).toBe(false);
    fireEvent.click(
      screen.getByLabelText("Pin tooltip (stays open until manually closed)"),
    );
    expect(closeAsked()).toBe(true);
    fireEvent.click(saveButton());
    await settle();
    expect(closeAsked()).toBe(false);
  });

  it.each([
    [{ success: true }, ["close_settings_window"]],
    [{ success: false, error: "disk full" }, []],
  ])(
    "saving as the window closes sends the edits, then closes on %j",
    async (reply, closing) => {
      shell.reply("save_settings", reply);
      await openWindow();
      fireEvent.click(
        screen.getByLabelText("Pin tooltip (stays open until manually closed)"),
      );
      act(() => shell.emit("save-before-close", null));
      await settle();
      expect(saves()).toEqual([sentBack({ stickyTooltip: true })]);
      expect(
        shell.commands().filter((c) => c === "close_settings_window"),
      ).toEqual(closing);
    },
  );
});

describe("appearance", () => {
  it("a display mode is stored at once, darkens the window and shows ✓ Applied! for 1500 ms after the reply", async () => {
    let answer: () => void = () => {};
    shell.reply(
      "save_settings",
      () => new Promise((r) => (answer = () => r({ success: true }))),
    );
    const { container } = await openWindow();
    fireEvent.click(
      screen.getByLabelText("Pin tooltip (stays open until manually closed)"),
    );
    fireEvent.click(button("🌙 Dark"));
    expect(saves()).toEqual([
      { ...sentBack(), stickyTooltip: true, theme: "dark" },
    ]);
    expect(outer(container)).toHaveClass("settings-dark");
    expect(button("🌙 Dark")).toHaveAttribute("aria-pressed", "true");
    expect(saveButton()).toBeDisabled();
    expect(screen.queryByText("✓ Applied!")).toBeNull();
    answer();
    await settle();
    expect(screen.getByText("✓ Applied!")).toHaveClass("animate-pulse");
    await wait(1499);
    expect(screen.getByText("✓ Applied!")).toBeInTheDocument();
    await wait(1);
    expect(screen.queryByText("✓ Applied!")).toBeNull();
    expect(saves()).toHaveLength(1);
  });

  it("a rejected appearance save shows no ✓ Applied!", async () => {
    shell.reject("save_settings", "boom");
    await openWindow();
    fireEvent.click(button("🌙 Dark"));
    await settle();
    expect(screen.queryByText("✓ Applied!")).toBeNull();
  });

  it.each([
    ["light", false, false],
    ["dark", false, true],
    ["auto", false, false],
    ["auto", true, true],
    ["light", true, false],
  ])(
    "theme %s with a dark system preference %s is dark: %s",
    async (theme, systemDark, dark) => {
      window.matchMedia = ((q: string) => ({
        matches: systemDark && q === "(prefers-color-scheme: dark)",
      })) as unknown as typeof window.matchMedia;
      const { container } = await openWindow(stored({ theme }));
      expect(outer(container).classList.contains("settings-dark")).toBe(dark);
      delete (window as Partial<Window>).matchMedia;
    },
  );

  it("choosing Ocean stores its colours at once; the tab and Save button take its accent; Reset stores violet", async () => {
    await openWindow();
    expect(button(/Violet/)).toHaveAttribute("aria-pressed", "true");
    expect(screen.queryByText("Reset to default")).toBeNull();
    expect(tab("General")).toHaveStyle({ borderBottomColor: "#7c3aed" });
    fireEvent.click(button(/Ocean/));
    expect(saves()).toEqual([
      {
        ...sentBack(),
        themePreset: "ocean",
        customThemeColor: "#0ea5e9",
        customHeaderColor: "#0284c7",
      },
    ]);
    await settle();
    expect(saves()).toHaveLength(1);
    expect(screen.getByText("✓ Applied!")).toBeInTheDocument();
    const ocean = button(/Ocean/);
    expect(ocean).toHaveAttribute("aria-pressed", "true");
    // Ocean's accent darkened until it stands apart from the grey card
    // borders and from the white tab bar by 3:1.
    const mark = standingOut("#0ea5e9", "#e5e7eb", 3);
    expect(ocean).toHaveStyle({
      border: `2px solid ${mark}`,
      boxShadow: `0 0 0 1px ${mark}33`,
    });
    expect(within(ocean).getByText("✓")).toHaveStyle({ color: mark });
    expect(tab("General")).toHaveStyle({
      borderBottomColor: standingOut("#0ea5e9", "#ffffff", 3),
    });
    fireEvent.click(screen.getByLabelText("Enable automatic link embedding"));
    expect(saveButton()).toHaveStyle({
      background: "linear-gradient(to right, #0a7aac, #096e9b)",
    });
    fireEvent.click(button("Reset to default"));
    expect(saves()[1]).toEqual({
      ...sentBack(),
      autoEmbedLinks: false,
      themePreset: "violet",
      customThemeColor: "#8b5cf6",
      customHeaderColor: "#7c3aed",
    });
    expect(screen.queryByText("Reset to default")).toBeNull();
  });

  it("shows the three presets with their gradients in order", async () => {
    await openWindow();
    const cards = ["Violet", "Ocean", "Sunset"].map((n) =>
      button(new RegExp(n)),
    );
    expect(cards[0]).toHaveAttribute("aria-pressed", "true");
    expect(cards[2].querySelector("span")).toHaveStyle({
      background: "linear-gradient(135deg, #fb923c, #dc2626)",
    });
  });

  it.each([
    ["Ocean's colours", "#0ea5e9", "#0284c7", "Ocean"],
    ["Sunset's colours", "#f97316", "#ea580c", "Sunset"],
    ["no colours", "", "", "Violet"],
    ["colours of one's own", "#f97316", "#123456", null],
  ])(
    "a window opened on %s shows the preset in force",
    async (_, customThemeColor, customHeaderColor, chosen) => {
      await openWindow(stored({ customThemeColor, customHeaderColor }));
      const pressed = ["Violet", "Ocean", "Sunset"].filter(
        (n) => button(new RegExp(n)).getAttribute("aria-pressed") === "true",
      );
      expect(pressed).toEqual(chosen ? [chosen] : []);
      expect(screen.queryByText("Reset to default") !== null).toBe(
        chosen !== "Violet",
      );
    },
  );
});

describe("other General sections", () => {
  it.each([
    [{ autoEmbedLinks: true }, true],
    [{ autoEmbedLinks: false }, false],
    [{ autoEmbedLinks: undefined }, true],
  ])("link embedding %j shows checked %s", async (over, checked) => {
    await openWindow(stored(over));
    expect(
      screen.getByLabelText("Enable automatic link embedding"),
    ).toHaveProperty("checked", checked);
  });

  it("opens the debug log", async () => {
    await openWindow();
    fireEvent.click(button("📋 Open Debug Log File"));
    expect(shell.commands()).toContain("open_log_file");
    expect(
      screen.getByText("View detailed logs to troubleshoot issues"),
    ).toBeInTheDocument();
  });

  it("opens the support page without navigating", async () => {
    await openWindow();
    const link = screen.getByText("Need help? Contact Support");
    expect(fireEvent.click(link)).toBe(false);
    expect(shell.callsOf("open_url")).toEqual([
      { command: "open_url", args: { url: "https://wordlark.app/support" } },
    ]);
  });

  it.each([
    [
      {
        error: "Could not reach update server: timeout",
        updateAvailable: false,
      },
      ["❌ Could not reach update server: timeout"],
      false,
    ],
    [
      {
        changelog: "Faster.",
        currentVersion: "1.3.5",
        downloadUrl: "https://dl.example/w.dmg",
        latestVersion: "1.4",
        updateAvailable: true,
      },
      ["🆕 Update available: v1.4 (current: v1.3.5)", "Faster."],
      true,
    ],
    [
      {
        changelog: "",
        currentVersion: "1.3.5",
        downloadUrl: "",
        latestVersion: "1.4",
        updateAvailable: true,
      },
      ["🆕 Update available: v1.4 (current: v1.3.5)"],
      false,
    ],
    [
      {
        changelog: "",
        currentVersion: "1.3.5",
        downloadUrl: "file:///etc/passwd",
        latestVersion: "1.4",
        updateAvailable: true,
      },
      ["🆕 Update available: v1.4 (current: v1.3.5)"],
      false,
    ],
    [
      {
        changelog: "x",
        currentVersion: "1.3.5",
        downloadUrl: "https://dl.example",
        latestVersion: "1.3.5",
        updateAvailable: false,
      },
      ["✓ You are on the latest version (v1.3.5)"],
      false,
    ],
  ])("an update reply %j shows its box", async (reply, texts, download) => {
    let answer: () => void = () => {};
    shell.reply(
      "check_for_updates",
      () => new Promise((r) => (answer = () => r(reply))),
    );
    await openWindow();
    fireEvent.click(button("🔄 Check for Updates"));
    expect(button("⏳ Checking...")).toBeDisabled();
    answer();
    await settle();
    expect(button("🔄 Check for Updates")).toBeEnabled();
    const box = screen.getByText(texts[0]).closest("div")!;
    for (const t of texts) expect(within(box).getByText(t)).toBeInTheDocument();
    expect(box.querySelectorAll("p").length).toBe(
      texts.length > 1 ? 2 : texts[0].startsWith("🆕") ? 1 : 0,
    );
    if (download) {
      fireEvent.click(button("Download Update"));
      expect(shell.callsOf("open_url")[0].args).toEqual({
        url: (reply as { downloadUrl: string }).downloadUrl,
      });
    } else {
      expect(screen.queryByText("Download Update")).toBeNull();
    }
    // A new check clears the old box while it runs.
    fireEvent.click(button("🔄 Check for Updates"));
    expect(screen.queryByText(texts[0])).toBeNull();
  });

  it("a rejected update check shows the rejection and enables the button again", async () => {
    shell.reject("check_for_updates", "Command check_for_updates not found");
    await openWindow();
    fireEvent.click(button("🔄 Check for Updates"));
    await settle();
    expect(
      screen.getByText("❌ Command check_for_updates not found"),
    ).toBeInTheDocument();
    expect(button("🔄 Check for Updates")).toBeEnabled();
  });
});

describe("Prompts tab", () => {
  it("lists the seven built-in actions, checked unless disabled", async () => {
    await openWindow(stored({ disabledBuiltIns: ["search", "explain"] }));
    fireEvent.click(tab("Prompts"));
    const boxes = screen
      .getByText("Built-in Actions")
      .closest("section")!
      .querySelectorAll("label");
    expect(
      [...boxes].map((l) => [l.textContent, l.querySelector("input")!.checked]),
    ).toEqual([
      ["✓Fix Grammar", true],
      ["✏️Rewrite", true],
      ["↙️Make Shorter", true],
      ["↗️Make Longer", true],
      ["💡Explain", false],
      ["🔍Search", false],
      ["🔗Embed Links", true],
    ]);
    expect(
      screen.getByText("Toggle which default actions appear in the popup."),
    ).toBeInTheDocument();
  });

  it("checking removes every occurrence of the id", async () => {
    await openWindow(
      stored({ disabledBuiltIns: ["rewrite", "explain", "rewrite"] }),
    );
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Rewrite/ }));
    expect(saves()[0].disabledBuiltIns).toEqual(["explain"]);
  });
});

describe("export and import", () => {
  it.each([
    [
      { path: "/home/u/w.json", success: true },
      ["Settings exported successfully to:\n/home/u/w.json"],
    ],
    [{ canceled: true, success: false }, []],
    [
      { error: "Permission denied", success: false },
      ["Export failed: Permission denied"],
    ],
    [{ success: false }, ["Export failed: Unknown error"]],
    [{ error: "", success: false }, ["Export failed: Unknown error"]],
    [{ path: "", success: true }, ["Export failed: Unknown error"]],
  ])("export reply %j shows %j", async (reply, alerts) => {
    shell.reply("export_settings", reply);
    await openWindow();
    fireEvent.click(button("📤 Export"));
    await settle();
    expect(shell.alerts).toEqual(alerts);
    expect(saves()).toEqual([]);
  });

  it("a rejected export is reported as failed", async () => {
    shell.reject("export_settings", "Command export_settings not found");
    await openWindow();
    fireEvent.click(button("📤 Export"));
    await settle();
    expect(shell.alerts).toEqual([
      "Export failed: Command export_settings not found",
    ]);
  });

  it("a done import reads the settings again, drops unsaved edits and reports the path", async () => {
    await openWindow();
    recordHotkey("j", { ctrlKey: true });
    expect(saveButton()).toBeEnabled();
    shell.reply("import_settings", { path: "/home/u/in.json", success: true });
    shell.reply(
      "get_settings",
      stored({ hotkey: "CommandOrControl+Shift+E", theme: "dark" }),
    );
    fireEvent.click(button("📥 Import"));
    await settle();
    expect(shell.commands()).toEqual([
      "get_desktop_shortcut",
      "get_settings",
      "get_hotkey_road",
      "import_settings",
      "get_settings",
    ]);
    expect(shell.alerts).toEqual([
      "Settings imported successfully from:\n/home/u/in.json",
    ]);
    expect(recorder()).toHaveTextContent("⌘/Ctrl + ⇧ + E");
    expect(saveButton()).toBeDisabled();
    expect(saves()).toEqual([]);
  });

  it.each([
    [{ canceled: true, success: false }, []],
    [
      { error: "expected value at line 1 column 1", success: false },
      ["Import failed: expected value at line 1 column 1"],
    ],
    [{ success: false }, ["Import failed: Unknown error"]],
  ])("import reply %j shows %j and reads nothing", async (reply, alerts) => {
    shell.reply("import_settings", reply);
    await openWindow();
    fireEvent.click(button("📥 Import"));
    await settle();
    expect(shell.alerts).toEqual(alerts);
    expect(shell.callsOf("get_settings")).toHaveLength(1);
  });
});

describe("saving waits for the loaded settings", () => {
  it("changes made before get_settings answers are not sent, and the reply replaces them", async () => {
    let answer: (v: unknown) => void = () => {};
    shell.reply("get_settings", () => new Promise((r) => (answer = r)));
    const { container } = render(<SettingsPage />);
    recordHotkey("j", { ctrlKey: true });
    fireEvent.click(button("🌙 Dark"));
    fireEvent.click(button(/Ocean/));
    expect(outer(container)).toHaveClass("settings-dark");
    expect(saveButton()).toBeDisabled();
    fireEvent.click(saveButton());
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    fireEvent.click(button("+ Add Prompt"));
    typeInto(screen.getByLabelText("Label"), "Early");
    typeInto(screen.getByLabelText("Prompt Template"), "E");
    fireEvent.click(button("Add"));
    await settle();
    expect(saves()).toEqual([]);
    answer(stored());
    await settle();
    expect(saves()).toEqual([]);
    expect(outer(container)).not.toHaveClass("settings-dark");
    expect(screen.queryByText("Early")).toBeNull();
    expect(screen.getByRole("checkbox", { name: /Fix Grammar/ })).toBeChecked();
    // From now on changes are stored as usual.
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    expect(saves()).toHaveLength(1);
  });
});

describe("a store that cannot be read", () => {
  it.each([
    ["answers {}", (s: FakeShell) => s.reply("get_settings", {})],
    ["rejects", (s: FakeShell) => s.reject("get_settings", "boom")],
    ["answers null", (s: FakeShell) => s.reply("get_settings", null)],
  ])(
    "when get_settings %s, the defaults show with a notice and nothing is saved",
    async (_what, prepare) => {
      prepare(shell);
      const { container } = render(<SettingsPage />);
      await settle();
      expect(screen.getByRole("alert")).toHaveTextContent(unreadableNotice);
      expect(recorder()).toHaveTextContent("CmdOrCtrl + ⇧ + Space");
      recordHotkey("j", { ctrlKey: true });
      expect(saveButton()).toBeDisabled();
      fireEvent.click(button("🌙 Dark"));
      expect(outer(container)).toHaveClass("settings-dark");
      fireEvent.click(button(/Sunset/));
      fireEvent.click(tab("Prompts"));
      fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
      fireEvent.click(tab("Search Engines"));
      fireEvent.click(button("+ Add Engine"));
      typeInto(screen.getByLabelText("Engine Name"), "N");
      typeInto(screen.getByLabelText("Search URL Template"), "u");
      fireEvent.click(button("Add Search Engine"));
      await settle();
      expect(saves()).toEqual([]);
      expect(screen.queryByText("✓ Applied!")).toBeNull();
    },
  );

  it("a done import whose settings can be read lifts the restriction", async () => {
    shell.reply("get_settings", {});
    await openWindow({});
    shell.reply("import_settings", { path: "/p.json", success: true });
    shell.reply("get_settings", stored());
    fireEvent.click(button("📥 Import"));
    await settle();
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.click(button("🌙 Dark"));
    expect(saves()).toEqual([{ ...sentBack(), theme: "dark" }]);
  });

  it("a settings re-read that fails after an import stops saving", async () => {
    await openWindow();
    shell.reply("import_settings", { path: "/p.json", success: true });
    shell.reply("get_settings", {});
    fireEvent.click(button("📥 Import"));
    await settle();
    expect(shell.alerts).toEqual([
      "Settings imported successfully from:\n/p.json",
    ]);
    expect(screen.getByRole("alert")).toHaveTextContent(unreadableNotice);
    fireEvent.click(tab("Prompts"));
    fireEvent.click(screen.getByRole("checkbox", { name: /Fix Grammar/ }));
    await settle();
    expect(saves()).toEqual([]);
  });
});
