import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import type { Plugin } from "vite";

// Only the deployment values the page shows are compiled in: importing the
// configuration file itself would put all of it, keys included, into the bundle.
const deployment = JSON.parse(
  readFileSync(new URL("../config/app.json", import.meta.url), "utf8"),
).deployment;

// The shell's content security policy admits the page's script by its SHA-256
// digest, which a browser honours only for a script element that carries the
// same digest as its integrity.
function scriptIntegrity(): Plugin {
  return {
    name: "wordlark-script-integrity",
    enforce: "post",
    generateBundle(_, bundle) {
      const html = bundle["index.html"];
      if (!html || html.type !== "asset") return;
      let text = String(html.source);
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== "chunk") continue;
        const digest = createHash("sha256").update(chunk.code).digest("base64");
        const src = `src="/${chunk.fileName}"`;
        text = text.replace(src, `integrity="sha256-${digest}" ${src}`);
      }
      html.source = text;
    },
  };
}

// The shell serves the page from wordlark://localhost/, so asset URLs stay
// absolute and the build is exactly one document, one script and one stylesheet.
export default defineConfig({
  plugins: [react(), tailwindcss(), scriptIntegrity()],
  base: "/",
  publicDir: false,
  define: {
    __WORDLARK_SUPPORT_URL__: JSON.stringify(deployment.supportUrl),
    __WORDLARK_SEARCH_BASE__: JSON.stringify(deployment.searchBase),
  },
  // A development build of the program loads the page from here (build.devUrl
  // in config/app.json), so the port must be exactly this one.
  server: { host: "localhost", port: 1420, strictPort: true },
  build: {
    // The build folder's page/, which CMake names; ../build/page for a build by hand.
    outDir: process.env.WORDLARK_PAGE_DIR ?? "../build/page",
    emptyOutDir: true,
    assetsDir: "assets",
    modulePreload: false,
    cssCodeSplit: false,
    assetsInlineLimit: 100000000,
    rollupOptions: {
      output: {
        codeSplitting: false,
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./src/test/setup.ts"],
    include: ["src/**/*.test.{ts,tsx}"],
    // The suite runs beside the desktop tests in `make test`; a loaded machine must not turn slow renders
    // into failures.
    testTimeout: 30000,
  },
});
