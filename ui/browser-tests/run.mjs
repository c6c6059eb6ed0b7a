// Checks the built page in ../dist; the real-browser tests are added beside this.
import { readdirSync } from "node:fs";
import { join } from "node:path";

const dist = new URL("../../dist/", import.meta.url).pathname;
const files = [];
for (const entry of readdirSync(dist, {
  recursive: true,
  withFileTypes: true,
})) {
  if (entry.isFile())
    files.push(
      join(entry.parentPath ?? entry.path, entry.name).slice(dist.length),
    );
}
const ok =
  files.length === 3 &&
  files.includes("index.html") &&
  files.some((f) => /^assets\/index-[\w-]+\.js$/.test(f)) &&
  files.some((f) => /^assets\/index-[\w-]+\.css$/.test(f));
if (!ok) {
  console.error("unexpected dist layout:", files);
  process.exit(1);
}
console.log("dist layout ok:", files.join(", "));

// The real-browser tests, one module each beside this one.
for (const test of ["./settings-window.mjs"]) await import(test);
