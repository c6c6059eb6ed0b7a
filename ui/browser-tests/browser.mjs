// Shared set-up of the real-browser tests: the built page served on loopback
// under the shell's own content security policy, and Debian's Chromium,
// headless, with its background networking off.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";

// The page the build made: the build folder's page/, named by ctest.
export const dist = (
  process.env.WORDLARK_PAGE_DIR ??
  new URL("../../build/page/", import.meta.url).pathname
).replace(/\/?$/, "/");
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

// The policy the shell sends with every page file, from the same file the
// build embeds, with the digest of the page's one script filled in.
async function contentSecurityPolicy() {
  const file = new URL(
    "../../config/content-security-policy.txt",
    import.meta.url,
  );
  const scripts = (await readdir(join(dist, "assets"))).filter((name) =>
    name.endsWith(".js"),
  );
  check(
    scripts.length === 1,
    `one script in the page build, not ${scripts.length}`,
  );
  const script = await readFile(join(dist, "assets", scripts[0]));
  const digest = createHash("sha256").update(script).digest("base64");
  return (await readFile(file, "utf8"))
    .split("\n")
    .filter((line) => line && !line.startsWith("#"))
    .map((line) => line.replace("{script-hash}", `'sha256-${digest}'`))
    .join("; ");
}

export async function serveDist() {
  const policy = await contentSecurityPolicy();
  const server = createServer(async (req, res) => {
    const path = new URL(req.url ?? "/", "http://127.0.0.1").pathname;
    // The browser asks for an icon the page does not have.
    if (path === "/favicon.ico") {
      res.writeHead(204).end();
      return;
    }
    const file = normalize(join(dist, path === "/" ? "index.html" : path));
    if (!file.startsWith(dist)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        "content-type": types[extname(file)] ?? "application/octet-stream",
        "content-security-policy": policy,
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A fresh profile every time; Playwright takes it as the persistent context's
// user data directory, which it passes on as --user-data-dir.
export async function launchChromium() {
  const profile = await mkdtemp(join(tmpdir(), "wordlark-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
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
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

export function check(condition, message) {
  if (!condition) throw new Error(`browser test failed: ${message}`);
}

// Two history items, a favourite from minutes ago and one from hours ago.
export const sampleHistory = [
  {
    id: "1-a",
    timestamp: Date.now() - 5 * 60000,
    inputText: "teh quick fox",
    outputText: "The quick fox.",
    actionLabel: "Fix Grammar",
    isFavorite: true,
  },
  {
    id: "2-b",
    timestamp: Date.now() - 3 * 3600000,
    inputText: "long text to shorten",
    outputText: "Short text.",
    actionLabel: "Make Shorter",
    isFavorite: false,
  },
];
