// Real-browser tests of the built page in the build folder, driven through Debian's
// Chromium with a fake of the shell's script interface.
import assert from "node:assert/strict";
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { chromium } from "playwright-core";
import { dist, serveDist } from "./browser.mjs";
import { fakeShellInit } from "./fakeShellInit.mjs";
import { sampleHistory } from "./browser.mjs";

const DIST = dist;
const ARTEFACTS = new URL("../test-results/", import.meta.url).pathname;

let server;
let base;
let context;
let profile;

function settings(overrides = {}) {
  return {
    defaultProvider: "openai",
    customPrompts: [
      {
        id: "c1",
        label: "Pirate Voice",
        prompt: "Pirate {{text}}",
        icon: "🏴‍☠️",
        enabled: true,
      },
    ],
    outputMode: "clipboard",
    formattingMode: "auto",
    disabledBuiltIns: [],
    customSearchEngines: [
      {
        id: "g",
        name: "Google",
        url: "https://www.google.com/search?q={{query}}",
        enabled: true,
      },
      {
        id: "d",
        name: "DuckDuckGo",
        url: "https://duckduckgo.com/?q={{query}}",
        enabled: true,
      },
    ],
    theme: "light",
    favoriteActions: ["rewrite"],
    autoEmbedLinks: true,
    customThemeColor: "",
    customHeaderColor: "",
    ...overrides,
  };
}

async function openPopup({
  replies = {},
  hold = [],
  fragment = "floating",
} = {}) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 360, height: 420 });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e));
  await page.addInitScript(fakeShellInit, {
    replies: {
      get_settings: settings(),
      get_history: sampleHistory,
      ...replies,
    },
    hold,
  });
  await page.goto(`${base}/index.html#${fragment}`);
  page.errors = errors;
  if (fragment === "floating") {
    await page.waitForFunction(
      () => window.__fake.listenerCount("show-floating") === 1,
    );
  }
  return page;
}

async function show(page, payload) {
  await page.evaluate((p) => window.__fake.emit("show-floating", p), payload);
  await page.waitForSelector(
    "#root.floating-ready:not(.floating-instant-hide)",
  );
  // Let the 90 ms fade finish before anything is measured or captured.
  await page.waitForFunction(
    () => getComputedStyle(document.getElementById("root")).opacity === "1",
  );
}

const calls = (page, command) =>
  page.evaluate(
    (c) => window.__fake.calls.filter((x) => x.command === c),
    command,
  );
const style = (page, selector, prop) =>
  page.$eval(selector, (el, p) => getComputedStyle(el)[p], prop);
const shot = (page, name) =>
  page.screenshot({ path: join(ARTEFACTS, `${name}.png`) });

before(async () => {
  const files = readdirSync(DIST, { recursive: true }).filter(
    (f) => extname(f) !== "",
  );
  assert.equal(files.length, 3, `dist holds ${files.join(", ")}`);
  assert.ok(files.includes("index.html"));
  assert.ok(files.some((f) => /^assets\/index-[\w-]+\.js$/.test(f)));
  assert.ok(files.some((f) => /^assets\/index-[\w-]+\.css$/.test(f)));
  mkdirSync(ARTEFACTS, { recursive: true });
  server = await serveDist();
  base = server.url.replace(/\/$/, "");
  profile = mkdtempSync(join(tmpdir(), "wordlark-chromium-"));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
});

after(async () => {
  await context?.close();
  await server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

describe("the built page", () => {
  it("holds only the doctype, the head and an empty root", async () => {
    const html = readFileSync(join(DIST, "index.html"), "utf8");
    assert.match(html, /^<!doctype html>/i);
    assert.match(html, /<html lang="en">/);
    assert.match(
      html,
      /<script type="module" crossorigin integrity="sha256-[\w+/]+=*" src="\/assets\/index-[\w-]+\.js"><\/script>/,
    );
    assert.match(
      html,
      /<link rel="stylesheet" crossorigin href="\/assets\/index-[\w-]+\.css">/,
    );
    assert.match(html, /<body>\s*<div id="root"><\/div>\s*<\/body>/);
    assert.equal((html.match(/<script/g) ?? []).length, 1);
  });

  it("keeps the floating page invisible until revealed, with a transparent background", async () => {
    const page = await openPopup();
    assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
    assert.equal(await style(page, "#root", "opacity"), "0");
    assert.equal(
      await style(page, "html", "backgroundColor"),
      "rgba(0, 0, 0, 0)",
    );
    assert.equal(await style(page, "body", "overflow"), "hidden");
    await show(page, "hello");
    assert.equal(await style(page, "#root", "opacity"), "1");
    await page.evaluate(() =>
      document.getElementById("root").classList.add("floating-instant-hide"),
    );
    assert.equal(await style(page, "#root", "opacity"), "0");
    assert.equal(await style(page, "#root", "transitionDuration"), "0s");
    await page.close();
  });

  it("shows the settings page for any other fragment", async () => {
    const page = await openPopup({ fragment: "settings" });
    await page.waitForSelector("#root > *");
    assert.equal(
      await page.evaluate(() =>
        document.body.classList.contains("floating-mode"),
      ),
      false,
    );
    await page.close();
  });
});

describe("the page's own style rules", () => {
  it("the settings-dark overrides beat the utilities, except the label colour", async () => {
    const page = await openPopup({ fragment: "settings" });
    await page.waitForSelector("#root > *");
    const looks = await page.evaluate(() => {
      const host = document.createElement("div");
      host.className = "settings-dark";
      host.innerHTML = `
        <div id="w" class="bg-white text-gray-900 border-b border-gray-200">w</div>
        <div id="g" class="bg-gray-50 text-gray-500">g</div>
        <input id="i" type="text" class="bg-white text-gray-900 border border-gray-200">
        <input id="c" type="checkbox">
        <label id="l1">plain</label>
        <label id="l2" class="text-gray-900">styled</label>`;
      document.body.appendChild(host);
      const cs = (id) => getComputedStyle(document.getElementById(id));
      return {
        host: getComputedStyle(host).backgroundColor,
        scheme: getComputedStyle(host).colorScheme,
        white: cs("w").backgroundColor,
        whiteText: cs("w").color,
        border: cs("w").borderBottomColor,
        grey50: cs("g").backgroundColor,
        grey500: cs("g").color,
        input: [cs("i").backgroundColor, cs("i").color, cs("i").borderTopColor],
        checkbox: cs("c").backgroundColor,
        label: cs("l1").color,
        styledLabel: cs("l2").color,
      };
    });
    assert.deepEqual(looks, {
      host: "rgb(17, 24, 39)",
      scheme: "dark",
      white: "rgb(31, 41, 55)",
      whiteText: "rgb(249, 250, 251)",
      border: "rgb(55, 65, 81)",
      grey50: "rgb(17, 24, 39)",
      grey500: "rgb(156, 163, 175)",
      input: ["rgb(55, 65, 81)", "rgb(249, 250, 251)", "rgb(75, 85, 99)"],
      checkbox: looks.checkbox,
      label: "rgb(209, 213, 219)",
      styledLabel: "rgb(249, 250, 251)",
    });
    assert.notEqual(looks.checkbox, "rgb(55, 65, 81)");
    await page.close();
  });

  it("defines the dot keyframes and the floating scrollbar", async () => {
    const page = await openPopup();
    const found = await page.evaluate(() => {
      const rules = [...document.styleSheets].flatMap((s) => [...s.cssRules]);
      const flat = (list) =>
        list.flatMap((r) => (r.cssRules ? [r, ...flat([...r.cssRules])] : [r]));
      const all = flat(rules);
      const frames = all.find(
        (r) => r instanceof CSSKeyframesRule && r.name === "wdlk-dot-bounce",
      );
      const thumb = all.find(
        (r) =>
          r.selectorText === "body.floating-mode ::-webkit-scrollbar-thumb",
      );
      return {
        keys: frames
          ? [...frames.cssRules].map(
              (k) => `${k.keyText} ${k.style.opacity} ${k.style.transform}`,
            )
          : [],
        thumb: thumb?.style.backgroundColor,
      };
    });
    assert.deepEqual(found.keys, [
      "0%, 80%, 100% 0.4 translateY(0px)",
      "40% 1 translateY(-8px)",
    ]);
    assert.equal(found.thumb, "rgba(139, 92, 246, 0.3)");
    await page.close();
  });
});

describe("the floating popup", () => {
  it("renders the actions in the light look", async () => {
    const page = await openPopup();
    await show(
      page,
      "Their going too the store tomorow.\nSee docs: https://example.com",
    );
    assert.equal(
      await style(page, "[data-testid=popup-panel]", "backgroundColor"),
      "rgb(255, 255, 255)",
    );
    assert.equal(
      await style(page, "[data-testid=popup-panel]", "borderTopLeftRadius"),
      "12px",
    );
    assert.equal(
      await style(page, "[data-testid=popup-header]", "cursor"),
      "move",
    );
    const first = await page.$$eval(
      "[data-testid=builtin-cards] [data-action-id]",
      (els) => els.map((e) => e.getAttribute("data-action-id")),
    );
    assert.equal(first[0], "rewrite", "the favourite comes first");
    assert.ok(await page.getByText("🔗 Links detected").isVisible());
    assert.ok(await page.getByText("Pirate Voice").isVisible());
    await shot(page, "actions-light");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("shows every built-in label whole at the default width", async () => {
    const page = await openPopup();
    await show(page, "Some text");
    const cut = await page.$$eval(
      "[data-testid=builtin-cards] [data-action-id] span:last-child",
      (els) =>
        els
          .filter((e) => e.scrollWidth > e.clientWidth)
          .map((e) => e.textContent),
    );
    assert.deepEqual(cut, []);
    await page.close();
  });

  it("keeps the palette's footer inside the window", async () => {
    const page = await openPopup();
    await show(page, "Some text");
    await page.keyboard.press("/");
    const footer = page.getByText("8 actions available");
    await footer.waitFor();
    const box = await footer.boundingBox();
    assert.ok(
      box.y + box.height <= 420,
      `footer ends at ${box.y + box.height}`,
    );
    const clipped = await page.evaluate(() =>
      [...document.querySelectorAll("[data-view] *")].some(
        (e) => e.scrollHeight > e.clientHeight && e.scrollTop > 0,
      ),
    );
    assert.equal(clipped, false, "nothing had to scroll to show it");
    await page.close();
  });

  it("renders the actions in the dark look with a header colour", async () => {
    const page = await openPopup({
      replies: {
        get_settings: settings({
          theme: "dark",
          customHeaderColor: "#0284c7",
          customThemeColor: "#0ea5e9",
        }),
      },
    });
    await show(page, "Dark mode text to improve.");
    assert.equal(
      await style(page, "[data-testid=popup-panel]", "backgroundColor"),
      "rgb(31, 41, 55)",
    );
    assert.equal(
      await style(page, "[data-testid=popup-header]", "backgroundImage"),
      // #0284c7 and its lighter end, each darkened until white text reads
      "linear-gradient(to right, rgb(2, 119, 180), rgb(2, 124, 188))",
    );
    const card = page.locator("[data-action-id=explain]");
    assert.equal(
      await card.evaluate((e) => getComputedStyle(e).borderTopColor),
      "rgb(55, 65, 81)",
    );
    const badge = await card.evaluate(
      (e) => getComputedStyle(e.querySelector("span")).backgroundColor,
    );
    assert.equal(badge, "rgba(14, 165, 233, 0.18)");
    await card.hover();
    await page.waitForFunction(
      () =>
        getComputedStyle(document.querySelector("[data-action-id=explain]"))
          .borderTopColor === "rgba(14, 165, 233, 0.5)",
    );
    await page.mouse.move(1, 1);
    await shot(page, "actions-dark");
    await page.close();
  });

  it("runs the clicked card's action and shows the result", async () => {
    const page = await openPopup({ hold: ["run_ai_action"] });
    await show(page, "teh quick fox");
    await page.locator("[data-action-id=fix-grammar]").click();
    await page.getByText("• Working...").waitFor();
    await page.waitForFunction(
      () =>
        parseFloat(
          document.querySelector("[data-testid=loading-bar]").style.width,
        ) >= 92,
    );
    await shot(page, "loading");
    const [call] = await calls(page, "run_ai_action");
    assert.equal(call.args.request.text, "teh quick fox");
    assert.equal(call.args.request.provider, "openai");
    assert.match(
      call.args.request.prompt,
      /^Fix grammar, spelling, and punctuation errors/,
    );
    await page.evaluate(() =>
      window.__fake.release("run_ai_action", {
        result: "The quick fox.",
        error: null,
      }),
    );
    const box = page.getByPlaceholder("AI result will appear here...");
    await box.waitFor();
    assert.equal(await box.innerText(), "The quick fox.");
    await shot(page, "result");
    await box.click();
    await page.keyboard.press("Control+End");
    await page.keyboard.type(" Yes.");
    await page.getByText("✏️ Edited").waitFor();
    await page.getByRole("button", { name: "↳ Paste" }).click();
    assert.deepEqual((await calls(page, "paste_formatted_text"))[0].args, {
      text: "The quick fox. Yes.",
      formattingMode: "auto",
    });
    const history = await calls(page, "add_history_item");
    assert.equal(history[0].args.item.actionLabel, "Fix Grammar");
    await page.close();
  });

  it("captures the other views", async () => {
    const page = await openPopup();
    await show(page, "");
    await shot(page, "empty");

    await show(page, "Some selected text");
    await page.keyboard.press("/");
    await page.getByPlaceholder("Search actions... (type to filter)").waitFor();
    await page.keyboard.type("mk");
    await shot(page, "palette");
    await page.keyboard.press("Escape");

    await show(page, "Some selected text");
    await page.getByTitle("View history").click();
    await page.getByText("The quick fox.").waitFor();
    await shot(page, "history");
    await page.getByRole("button", { name: "← Back" }).click();

    await page.locator("[data-action-id=search]").click();
    await page.getByPlaceholder("Enter search query...").waitFor();
    await shot(page, "search");

    await show(page, "__access_denied__");
    await shot(page, "error-automation");
    await show(page, "__accessibility_denied__");
    await shot(page, "error-accessibility");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("escapes the markup around embedded links", async () => {
    const page = await openPopup({
      replies: {
        run_ai_action: {
          result: "Tom & Jerry <3\nDocs: example.com/a?x=1&y=2",
          error: null,
        },
      },
    });
    await show(page, "text");
    await page.locator("[data-action-id=rewrite]").click();
    await page.getByPlaceholder("AI result will appear here...").waitFor();
    await page.getByRole("button", { name: "↳ Paste" }).click();
    const [paste] = await calls(page, "paste_html");
    assert.match(
      paste.args.html,
      /Tom &amp; Jerry &lt;3<br>\n<a href="https:\/\/example\.com\/a\?x=1&amp;y=2">Docs<\/a>/,
    );
    assert.equal(
      paste.args.text,
      "Tom & Jerry <3\nDocs (https://example.com/a?x=1&y=2)",
    );
    await page.close();
  });
});
