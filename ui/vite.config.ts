import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { readFileSync } from "node:fs";

// Only the deployment values the page shows are compiled in: importing the
// configuration file itself would put all of it, keys included, into the bundle.
const deployment = JSON.parse(
  readFileSync(new URL("../config/app.json", import.meta.url), "utf8"),
).deployment;

// The shell serves the page from wordlark://localhost/, so asset URLs stay
// absolute and the build is exactly one document, one script and one stylesheet.
export default defineConfig({
  plugins: [react(), tailwindcss()],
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
    outDir: "../dist",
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
  },
});
