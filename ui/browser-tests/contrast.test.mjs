// Legibility: every text of both windows, in both looks and with every colour
// preset, has a contrast of at least 4.5:1 against what it is drawn on (WCAG
// AA). Colours are read as the browser computes them and turned into sRGB by
// drawing them on a canvas, so every colour syntax the stylesheet uses counts.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchChromium, sampleHistory, serveDist } from "./browser.mjs";
import { fakeShellInit } from "./fakeShellInit.mjs";

const presets = {
  none: { customThemeColor: "", customHeaderColor: "" },
  violet: { customThemeColor: "#8b5cf6", customHeaderColor: "#7c3aed" },
  ocean: { customThemeColor: "#0ea5e9", customHeaderColor: "#0284c7" },
  sunset: { customThemeColor: "#f97316", customHeaderColor: "#ea580c" },
};

const settings = (theme, preset) => ({
  anthropicKey: "",
  anthropicModel: "claude-3-5-sonnet-20241022",
  autoEmbedLinks: true,
  customPrompts: [
    {
      id: "prompt-1",
      label: "Pirate Voice",
      prompt: "Talk like a pirate: {{text}}",
      icon: "🏴‍☠️",
      enabled: true,
    },
    {
      id: "prompt-2",
      label: "Make Friendly",
      prompt: "Rewrite this in a friendly tone: {{text}}",
      icon: "❤️",
      enabled: false,
    },
  ],
  customSearchEngines: [
    {
      id: "engine-1",
      name: "Wikipedia",
      url: "https://en.wikipedia.org/wiki/{{query}}",
      enabled: true,
    },
    {
      id: "engine-2",
      name: "DuckDuckGo",
      url: "https://duckduckgo.com/?q={{query}}",
      enabled: false,
    },
  ],
  defaultProvider: "openai",
  disabledBuiltIns: ["make-longer"],
  favoriteActions: ["rewrite"],
  formattingMode: "auto",
  history: [],
  hotkey: "CmdOrCtrl+Shift+Space",
  openaiKey: "",
  openaiModel: "gpt-4-turbo",
  outputMode: "clipboard",
  stickyTooltip: false,
  theme,
  tooltipHeight: 600,
  tooltipWidth: 400,
  ...presets[preset],
});

// Runs in the page before its script: the colour arithmetic of both checks on
// window.__colour.
function installColourTools() {
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 1;
  let paint = null;
  const rgba = (css) => {
    paint ??= canvas.getContext("2d", { willReadFrequently: true });
    paint.clearRect(0, 0, 1, 1);
    paint.fillStyle = "#000";
    paint.fillStyle = css;
    paint.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = paint.getImageData(0, 0, 1, 1).data;
    return [r, g, b, a / 255];
  };
  const over = (top, under) => {
    const a = top[3];
    return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
  };
  const luminance = ([r, g, b]) => {
    const lin = (c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const ratio = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const gradientStops = (image) =>
    image.includes("gradient")
      ? (image.match(/(?:rgba?|oklch|oklab|color|lab|lch)\([^)]*\)/g) ?? [])
      : [];
  // The colours an element is drawn on: every stop of a gradient counts.
  const backdrops = (el) => {
    const layers = [];
    for (let e = el; e; e = e.parentElement) {
      const style = getComputedStyle(e);
      const stops = gradientStops(style.backgroundImage);
      if (stops.length) {
        layers.push({ stops: stops.map((s) => over(rgba(s), [0, 0, 0, 1])) });
        break;
      }
      const colour = rgba(style.backgroundColor);
      if (colour[3] > 0) layers.push({ colour });
      if (colour[3] === 1) break;
    }
    // The page's window background when nothing opaque is found.
    let bases =
      layers.length && layers.at(-1).stops
        ? layers.pop().stops
        : [[255, 255, 255, 1]];
    for (const layer of layers.reverse())
      bases = bases.map((b) => over(layer.colour, b));
    return bases;
  };
  const opacity = (el) => {
    let value = 1;
    for (let e = el; e; e = e.parentElement)
      value *= Number(getComputedStyle(e).opacity);
    return value;
  };
  // What marks a control's edge: its widest visible border over its fill, or
  // its fill over what lies below.
  const boundary = (el) => {
    const style = getComputedStyle(el);
    const side = ["Top", "Right", "Bottom", "Left"]
      .map((s) => ({
        width: parseFloat(style[`border${s}Width`]),
        colour: rgba(style[`border${s}Color`]),
      }))
      .filter((b) => b.width > 0 && b.colour[3] > 0)
      .sort((a, b) => b.width - a.width)[0];
    const fill = backdrops(el);
    return side ? fill.map((b) => over(side.colour, b)) : fill;
  };
  // The lowest contrast between any two colours of the two lists.
  const apart = (a, b) =>
    Math.min(...a.flatMap((x) => b.map((y) => ratio(x, y))));
  window.__colour = { rgba, over, ratio, backdrops, opacity, boundary, apart };
}

// Runs in the page: the texts whose contrast falls short.
function lowContrastTexts(minimum) {
  const { rgba, over, ratio, backdrops, opacity } = window.__colour;
  // Text has a letter or a digit; emoji and symbols alone (★, ▼, ✕) are icons.
  const isText = /[\p{L}\p{N}]/u;
  const found = [];
  const judge = (el, text, colourText) => {
    // Half opacity is how the windows mark what is switched off or out of
    // use (a disabled prompt's row, disabled buttons): exempt like them.
    const shown = opacity(el);
    if (shown <= 0.5) return;
    const fg = rgba(colourText);
    fg[3] *= shown;
    for (const bg of backdrops(el)) {
      const value = ratio(over(fg, bg), bg);
      if (value < minimum) {
        found.push(
          `${text.trim().slice(0, 40)} | ${colourText} on rgb(${bg
            .slice(0, 3)
            .map(Math.round)
            .join(",")}) | ${value.toFixed(2)}`,
        );
        return;
      }
    }
  };
  for (const el of document.body.querySelectorAll("*")) {
    if (!el.checkVisibility({ visibilityProperty: true })) continue;
    // Controls that cannot be used need not stand out (WCAG's exception).
    if (el.closest(":disabled, [aria-disabled=true]")) continue;
    const style = getComputedStyle(el);
    if (
      el.matches(
        "input:not([type=checkbox],[type=color],[type=range]), textarea",
      )
    ) {
      if (el.value) judge(el, el.value, style.color);
      else if (el.placeholder)
        judge(el, el.placeholder, getComputedStyle(el, "::placeholder").color);
      continue;
    }
    const text = [...el.childNodes]
      .filter((n) => n.nodeType === Node.TEXT_NODE)
      .map((n) => n.textContent)
      .join("");
    if (!isText.test(text)) continue;
    judge(el, text, style.color);
  }
  return found;
}

let server;
let chromium;

before(async () => {
  server = await serveDist();
  chromium = await launchChromium();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

async function openPage(fragment, theme, preset, viewport) {
  const page = await chromium.context.newPage();
  await page.setViewportSize(viewport);
  await page.addInitScript(installColourTools);
  await page.addInitScript(fakeShellInit, {
    replies: {
      get_settings: settings(theme, preset),
      get_history: sampleHistory,
      save_settings: { success: true },
      check_for_updates: {
        updateAvailable: true,
        currentVersion: "1.3.5",
        latestVersion: "1.4.0",
        changelog: "Faster start-up.",
        downloadUrl: "https://example.invalid/download",
      },
    },
    hold: ["run_ai_action"],
  });
  await page.goto(`${server.url}index.html#${fragment}`);
  return page;
}

// Measured once the view stands: no fade or colour transition under way, and
// what pulses or spins for ever held at its start, fully shown.
async function shortfalls(page) {
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every(
        (a) =>
          a.playState !== "running" ||
          a.effect?.getTiming().iterations === Infinity,
      ),
  );
  await page.evaluate(() => {
    for (const a of document.getAnimations()) {
      a.pause();
      a.currentTime = 0;
    }
  });
  return page.evaluate(lowContrastTexts, 4.5);
}

async function showAgain(page, text) {
  await page.keyboard.press("Escape");
  await page.evaluate((t) => window.__fake.emit("show-floating", t), text);
  await page.locator("[data-view=actions]").waitFor();
}

// Each state of a window the user reads, entered one after the other.
const popupStates = {
  empty: async (page) => {
    await page.evaluate(() => window.__fake.emit("show-floating", ""));
    await page.getByText("✨ Paste or Type Text").waitFor();
  },
  actions: async (page) => {
    await page.evaluate(() =>
      window.__fake.emit(
        "show-floating",
        "Their going too the store.\nSee docs: https://example.com",
      ),
    );
    await page.locator("[data-action-id=rewrite]").waitFor();
    await page.getByText("One-time Custom Prompt").click();
  },
  palette: async (page) => {
    await showAgain(page, "Some text");
    await page.keyboard.press("/");
    await page.getByText(/actions? available/).waitFor();
  },
  loading: async (page) => {
    await showAgain(page, "Some text");
    await page.locator("[data-action-id=rewrite]").click();
    await page.locator("[data-view=loading]").waitFor();
  },
  result: async (page) => {
    await page.evaluate(() =>
      window.__fake.release("run_ai_action", {
        result: "Better text. Docs (https://example.com)",
        error: null,
      }),
    );
    await page.getByPlaceholder("AI result will appear here...").waitFor();
  },
  error: async (page) => {
    await showAgain(page, "Some text");
    await page.locator("[data-action-id=fix-grammar]").click();
    await page.evaluate(() =>
      window.__fake.release("run_ai_action", {
        result: "",
        error: "No API key configured for openai. Please add it in Settings.",
      }),
    );
    await page.locator("[data-view=error]").waitFor();
  },
  search: async (page) => {
    await showAgain(page, "Some text");
    await page.locator("[data-action-id=search]").click();
    await page.locator("[data-view=search] input").first().fill("fox");
  },
  history: async (page) => {
    await showAgain(page, "Some text");
    await page.getByTitle("View history").click();
    await page.getByText("The quick fox.").waitFor();
  },
};

const settingsStates = {
  general: async (page) => {
    await page.getByRole("tab", { name: "General", selected: true }).waitFor();
    await page.getByRole("button", { name: "🔄 Check for Updates" }).click();
    await page.getByText("1.4.0").first().waitFor();
  },
  prompts: async (page) => {
    await page.getByRole("tab", { name: "Prompts" }).click();
    await page.getByText("Pirate Voice").waitFor();
  },
  "prompt form": async (page) => {
    await page.getByRole("button", { name: "+ Add Prompt" }).click();
    await page.getByRole("button", { name: /^Icon / }).click();
  },
  "search engines": async (page) => {
    await page.getByRole("tab", { name: "Search Engines" }).click();
    await page.getByRole("button", { name: "+ Add Engine" }).click();
  },
  // Last: choosing the preset in force stores the default's colours for "none".
  applied: async (page) => {
    await page.getByRole("tab", { name: "General" }).click();
    await page
      .locator("[aria-pressed=true]", { hasText: /Violet|Ocean|Sunset/ })
      .click();
    await page.getByText("✓ Applied!").waitFor();
  },
};

const windows = [
  {
    name: "floating",
    viewport: { width: 360, height: 420 },
    states: popupStates,
    ready: (page) =>
      page.waitForFunction(
        () => window.__fake.listenerCount("show-floating") === 1,
      ),
  },
  {
    name: "settings",
    // Tall enough that every section of a tab is on screen.
    viewport: { width: 700, height: 2400 },
    states: settingsStates,
    ready: async () => {},
  },
];

for (const theme of ["light", "dark"]) {
  for (const preset of Object.keys(presets)) {
    describe(`${theme} look, preset ${preset}`, () => {
      for (const { name, viewport, states, ready } of windows) {
        it(`every text of the ${name} window reaches 4.5:1`, async () => {
          const page = await openPage(name, theme, preset, viewport);
          await ready(page);
          const problems = [];
          for (const [state, enter] of Object.entries(states)) {
            await enter(page);
            for (const p of await shortfalls(page))
              problems.push(`${state}: ${p}`);
          }
          await page.close();
          assert.deepEqual(problems, []);
        });
      }
    });
  }
}

// Runs in the page: the pairs of a selected control and an unselected one of
// its group (Display Mode, the presets, the tabs) whose edges contrast less
// than `minimum`.
function selectionShortfalls(minimum) {
  const { boundary, apart } = window.__colour;
  const found = [];
  const groups = new Set(
    [...document.querySelectorAll("[aria-pressed], [role=tab]")].map(
      (el) => el.parentElement,
    ),
  );
  for (const group of groups) {
    const controls = [...group.children].filter((el) =>
      el.matches("[aria-pressed], [role=tab]"),
    );
    const chosen = (el) =>
      el.getAttribute("aria-pressed") === "true" ||
      el.getAttribute("aria-selected") === "true";
    for (const on of controls.filter(chosen))
      for (const off of controls.filter((el) => !chosen(el))) {
        const value = apart(boundary(on), boundary(off));
        if (value < minimum)
          found.push(
            `${on.textContent.trim()} / ${off.textContent.trim()}: ${value.toFixed(2)}`,
          );
      }
  }
  return found;
}

// Controls that are disabled at first and enabled by a step of the user's.
const enabling = {
  settings: {
    control: (page) => page.getByRole("button", { name: "Save Settings" }),
    enable: (page) =>
      page.getByLabel("Pin tooltip (stays open until manually closed)").click(),
  },
  floating: {
    control: (page) => page.getByRole("button", { name: "Continue →" }),
    prepare: async (page) => {
      await page.waitForFunction(
        () => window.__fake.listenerCount("show-floating") === 1,
      );
      await page.evaluate(() => window.__fake.emit("show-floating", ""));
    },
    enable: (page) =>
      page.getByPlaceholder("Paste or type text here...").fill("Some text"),
  },
};

for (const theme of ["light", "dark"]) {
  for (const preset of Object.keys(presets)) {
    describe(`${theme} look, preset ${preset}: states`, () => {
      it("a selected control stands apart from an unselected one by 3:1", async () => {
        const page = await openPage("settings", theme, preset, {
          width: 700,
          height: 2400,
        });
        await page
          .getByRole("tab", { name: "General", selected: true })
          .waitFor();
        assert.deepEqual(await page.evaluate(selectionShortfalls, 3), []);
        await page.close();
      });

      for (const [name, { control, prepare, enable }] of Object.entries(
        enabling,
      )) {
        it(`the ${name} window's disabled control stands apart from its enabled look by 3:1`, async () => {
          const page = await openPage(name, theme, preset, {
            width: name === "settings" ? 700 : 360,
            height: name === "settings" ? 2400 : 420,
          });
          await prepare?.(page);
          const button = control(page);
          await button.waitFor();
          assert.equal(await button.isDisabled(), true);
          const look = () =>
            button.evaluate((el) => window.__colour.boundary(el));
          const disabled = await look();
          await enable(page);
          assert.equal(await button.isEnabled(), true);
          await page.waitForFunction(() =>
            document.getAnimations().every((a) => a.playState !== "running"),
          );
          const enabled = await look();
          const value = await page.evaluate(
            ([a, b]) => window.__colour.apart(a, b),
            [disabled, enabled],
          );
          assert.ok(value >= 3, `${name}: ${value.toFixed(2)}`);
          await page.close();
        });
      }
    });
  }
}
