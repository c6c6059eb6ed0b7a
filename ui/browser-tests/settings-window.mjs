// Renders the settings window in a real browser: every tab in the light and the
// dark look (screenshots in ui/test-results/), the stylesheet's dark overrides,
// the footer's two layouts, and the hotkey recorder with real key presses.
import { mkdir } from "node:fs/promises";
import { check, launchChromium, serveDist } from "./browser.mjs";

const results = new URL("../test-results/", import.meta.url).pathname;

const storedSettings = {
  anthropicKey: "",
  anthropicModel: "claude-3-5-sonnet-20241022",
  autoEmbedLinks: true,
  customHeaderColor: "",
  customPrompts: [
    {
      id: "prompt-1700000000000-abc123",
      label: "Explain Meaning",
      prompt:
        "Explain the meaning of the following word or phrase in simple terms: {{text}}",
      icon: "💡",
      enabled: true,
    },
    {
      id: "prompt-1700000000001-def456",
      label: "Make Friendly",
      prompt: "Rewrite this in a friendly tone: {{text}}",
      icon: "❤️",
      enabled: false,
    },
  ],
  customSearchEngines: [
    {
      id: "custom-1700000000000",
      name: "Wikipedia",
      url: "https://en.wikipedia.org/wiki/{{query}}",
      enabled: true,
    },
    {
      id: "custom-1700000000001",
      name: "DuckDuckGo",
      url: "duckduckgo.com/?q={{query}}",
      enabled: false,
    },
  ],
  customThemeColor: "",
  defaultProvider: "openai",
  disabledBuiltIns: ["make-longer"],
  favoriteActions: [],
  formattingMode: "auto",
  history: [],
  hotkey: "CommandOrControl+Shift+K",
  openaiKey: "",
  openaiModel: "gpt-4-turbo",
  outputMode: "clipboard",
  stickyTooltip: false,
  theme: "light",
  tooltipHeight: 600,
  tooltipWidth: 400,
};

// Runs in the page before its script: a recording stand-in for the shell.
function installFakeShell(settings) {
  const listeners = new Map();
  let nextId = 1;
  window.__calls = [];
  window.__alerts = [];
  window.alert = (text) => window.__alerts.push(String(text));
  window.__emit = (event, payload) => {
    for (const l of listeners.values())
      if (l.event === event) l.handler({ event, payload });
  };
  window.__WORDLARK__ = {
    invoke(command, args) {
      window.__calls.push({ command, args: JSON.parse(JSON.stringify(args)) });
      if (command === "get_settings") return Promise.resolve(settings);
      if (command === "save_settings")
        return Promise.resolve({ success: true });
      if (command === "check_for_updates")
        return Promise.resolve({
          changelog: "Faster start-up.",
          currentVersion: "1.3.5",
          downloadUrl: "https://example.invalid/download",
          latestVersion: "1.4.0",
          updateAvailable: true,
        });
      return Promise.resolve(null);
    },
    listen(event, handler) {
      const id = nextId++;
      listeners.set(id, { event, handler });
      return Promise.resolve(id);
    },
    unlisten(_event, id) {
      listeners.delete(id);
      return Promise.resolve();
    },
  };
}

const tabs = [
  ["general", "General"],
  ["prompts", "Prompts"],
  ["search-engines", "Search Engines"],
];

async function openSettings(context, url, settings, viewport) {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (err) => problems.push(String(err)));
  page.on("console", (msg) => {
    if (msg.type() === "error") problems.push(msg.text());
  });
  await page.setViewportSize(viewport);
  await page.addInitScript(installFakeShell, settings);
  await page.goto(`${url}#settings`);
  await page.getByText("⌘/Ctrl + ⇧ + K").waitFor();
  return { page, problems };
}

const outerStyle = (page) =>
  page.evaluate(() => {
    const outer = document.getElementById("root").firstElementChild;
    const card = outer.querySelector("section");
    const title = outer.querySelector("h1");
    return {
      dark: outer.classList.contains("settings-dark"),
      background: getComputedStyle(outer).backgroundColor,
      card: getComputedStyle(card).backgroundColor,
      title: getComputedStyle(title).color,
    };
  });

async function screenshotTabs(context, url) {
  for (const theme of ["light", "dark"]) {
    const { page, problems } = await openSettings(
      context,
      url,
      { ...storedSettings, theme },
      { width: 820, height: 1500 },
    );
    for (const [id, label] of tabs) {
      await page.getByRole("tab", { name: label }).click();
      await page.getByRole("tab", { name: label, selected: true }).waitFor();
      if (id === "general") {
        await page
          .getByRole("button", { name: "🔄 Check for Updates" })
          .click();
        await page
          .getByText("🆕 Update available: v1.4.0 (current: v1.3.5)")
          .waitFor();
      }
      const style = await outerStyle(page);
      check(style.dark === (theme === "dark"), `${theme} ${id}: dark class`);
      if (theme === "dark") {
        check(
          style.background === "rgb(17, 24, 39)",
          `dark background ${style.background}`,
        );
        check(style.card === "rgb(31, 41, 55)", `dark card ${style.card}`);
        check(
          style.title === "rgb(249, 250, 251)",
          `dark title ${style.title}`,
        );
      } else {
        check(style.card === "rgb(255, 255, 255)", `light card ${style.card}`);
      }
      const border = await page
        .getByRole("tab", { name: label })
        .evaluate((el) => getComputedStyle(el).borderBottomColor);
      // The dark look lightens it until it stands out from the dark bar.
      check(
        (border === "rgb(124, 58, 237)") === (theme === "light"),
        `${theme} active tab border ${border}`,
      );
      await page.screenshot({ path: `${results}settings-${id}-${theme}.png` });
      if (id !== "general") {
        // The editors with their boxes open.
        if (id === "prompts") {
          await page.getByRole("button", { name: "+ Add Prompt" }).click();
          await page.getByRole("button", { name: "Icon ✨" }).click();
        } else {
          await page.getByRole("button", { name: "+ Add Engine" }).click();
          await page.getByRole("button", { name: "Edit" }).first().click();
        }
        await page.screenshot({
          path: `${results}settings-${id}-editing-${theme}.png`,
        });
      }
    }
    check(problems.length === 0, `page problems: ${problems.join("; ")}`);
    await page.close();
  }
}

// A tab opens at its top, whatever the scroll position of the one before.
async function checkTabsOpenAtTheirTop(context, url) {
  const { page } = await openSettings(context, url, storedSettings, {
    width: 700,
    height: 620,
  });
  const main = page.locator("main");
  for (const [, label] of [...tabs.slice(1), tabs[0]]) {
    await main.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await page.getByRole("tab", { name: label }).click();
    await page.getByRole("tab", { name: label, selected: true }).waitFor();
    const top = await page.locator("main").evaluate((el) => el.scrollTop);
    check(top === 0, `${label} opens scrolled to ${top}`);
  }
  await page.close();
}

// The popup's "+ Prompt" opens the Prompts tab: its "+ Add Prompt" shows whole,
// in the window's first size and in its smallest.
async function checkTabOpenedForAnAction(context, url) {
  for (const viewport of [
    { width: 700, height: 620 },
    { width: 500, height: 450 },
  ]) {
    const { page } = await openSettings(context, url, storedSettings, viewport);
    await page.evaluate(() => window.__emit("navigate-to-tab", "prompts"));
    await page.getByRole("tab", { name: "Prompts", selected: true }).waitFor();
    const add = page.getByRole("button", { name: "+ Add Prompt" });
    await add.waitFor();
    const [button, area] = await Promise.all([
      add.boundingBox(),
      page.locator("main").boundingBox(),
    ]);
    const size = `${viewport.width} x ${viewport.height}`;
    check(
      button.y >= area.y && button.y + button.height <= area.y + area.height,
      `${size}: "+ Add Prompt" at ${button.y}..${button.y + button.height}, ` +
        `the tab shows ${area.y}..${area.y + area.height}`,
    );
    await page.close();
  }
}

async function checkFooterLayout(context, url) {
  const { page } = await openSettings(context, url, storedSettings, {
    width: 600,
    height: 700,
  });
  const direction = () =>
    page.locator("footer").evaluate((el) => getComputedStyle(el).flexDirection);
  check((await direction()) === "column", "footer stacked below 640 px");
  await page.setViewportSize({ width: 900, height: 700 });
  check((await direction()) === "row", "footer on one line from 640 px");
  await page.close();
}

async function checkRecorderAndAppearance(context, url) {
  const { page, problems } = await openSettings(context, url, storedSettings, {
    width: 820,
    height: 900,
  });
  const box = page.getByRole("button", { name: "⌘/Ctrl + ⇧ + K" });
  await box.click();
  const recording = page.getByRole("button", {
    name: "⌨️ Press your desired key combination...",
  });
  await recording.waitFor();
  await page.keyboard.press("k");
  const animation = await recording.evaluate(
    (el) => getComputedStyle(el).animationName,
  );
  check(animation === "shake", `shake animation ${animation}`);
  await page
    .getByText(
      "⚠️ Hotkey must include at least one modifier (Cmd/Ctrl, Shift, or Alt)",
    )
    .waitFor();
  const recorded = [];
  for (const [keys, shown, text] of [
    [
      "Control+Shift+Space",
      "⌘/Ctrl + ⇧ + Space",
      "CommandOrControl+Shift+Space",
    ],
    ["Alt+ArrowUp", "⌥ + Up", "Alt+Up"],
    [
      "Control+Shift+Equal",
      "⌘/Ctrl + ⇧ + Equal",
      "CommandOrControl+Shift+Equal",
    ],
    ["Control+Shift+Digit1", "⌘/Ctrl + ⇧ + 1", "CommandOrControl+Shift+1"],
    ["Control+Alt+KeyJ", "⌘/Ctrl + ⌥ + J", "CommandOrControl+Alt+J"],
  ]) {
    if (!(await recording.isVisible()))
      await page.getByRole("button", { name: /\+/ }).first().click();
    await page.keyboard.press(keys);
    await page.getByRole("button", { name: shown }).waitFor();
    recorded.push(text);
  }
  // Nothing is stored until the Save button.
  let calls = await page.evaluate(() => window.__calls.map((c) => c.command));
  check(
    !calls.includes("save_settings"),
    "hotkey saved before the Save button",
  );
  await page.getByRole("button", { name: "Save Settings" }).click();
  await page.getByRole("button", { name: "✓ Saved!" }).waitFor();
  const saved = await page.evaluate(() =>
    window.__calls
      .filter((c) => c.command === "save_settings")
      .map((c) => c.args.settings.hotkey),
  );
  check(
    JSON.stringify(saved) === JSON.stringify([recorded.at(-1)]),
    `saved hotkeys ${JSON.stringify(saved)}`,
  );

  await page.getByRole("button", { name: "🌙 Dark" }).click();
  await page.getByText("✓ Applied!").waitFor();
  const style = await outerStyle(page);
  check(style.dark && style.background === "rgb(17, 24, 39)", "Dark applied");
  calls = await page.evaluate(() =>
    window.__calls
      .filter((c) => c.command === "save_settings")
      .map((c) => c.args.settings.theme),
  );
  check(calls.at(-1) === "dark", "theme dark stored");
  check(problems.length === 0, `page problems: ${problems.join("; ")}`);
  await page.close();
}

await mkdir(results, { recursive: true });
const server = await serveDist();
const chromium = await launchChromium();
try {
  await screenshotTabs(chromium.context, server.url);
  await checkFooterLayout(chromium.context, server.url);
  await checkTabsOpenAtTheirTop(chromium.context, server.url);
  await checkTabOpenedForAnAction(chromium.context, server.url);
  await checkRecorderAndAppearance(chromium.context, server.url);
  console.log(`settings window ok; screenshots in ${results}`);
} finally {
  await chromium.close();
  await server.close();
}
