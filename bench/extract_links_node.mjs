// The two link patterns run by Node's RegExp (a backtracking engine) over a text file: prints the entry
// count and the throughput. JavaScript's \w and \s are ASCII-only, so they are written out as the same
// Unicode classes the program uses.
import { readFileSync } from "node:fs";

const word = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}\\u200C\\u200D";
const space = "\\p{Z}\\t\\n\\x0B\\f\\r\\u0085";
const unicode = (pattern) => {
  let out = "";
  let inClass = false;
  for (let i = 0; i < pattern.length; i++) {
    const c = pattern[i];
    if (c === "\\" && i + 1 < pattern.length) {
      const next = pattern[++i];
      const items = next === "w" ? word : next === "s" ? space : null;
      out += items === null ? c + next : inClass ? items : `[${items}]`;
      continue;
    }
    if (c === "[" && !inClass) inClass = true;
    else if (c === "]" && inClass) inClass = false;
    out += c;
  }
  return out;
};

const colon = String.raw`(?:[""]([^""]{1,60})[""]|([A-Za-z](?:[\w\s]{1,60}?))):\s*((?:https?://)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:/[^\s)}\]"',;]*)?)`;
const paren = String.raw`([A-Za-z][\w\s]+?)\s*\(((?:https?://)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:/[^\s)}\]"',;]*)?)\)`;

const text = readFileSync(process.argv[2], "utf8");
const bytes = Buffer.byteLength(text, "utf8");

const entries = () => {
  const colonRe = new RegExp(unicode(colon), "gu");
  const parenRe = new RegExp(unicode(paren), "gu");
  const seen = new Set();
  let count = 0;
  for (const m of text.matchAll(colonRe)) {
    seen.add(m[0]);
    count++;
  }
  for (const m of text.matchAll(parenRe)) {
    if (seen.has(m[0])) continue;
    seen.add(m[0]);
    count++;
  }
  return count;
};

const count = entries(); // warm-up
const runs = 20;
const start = process.hrtime.bigint();
for (let i = 0; i < runs; i++) entries();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(JSON.stringify({ entries: count, mbPerSecond: (bytes * runs) / seconds / 1e6 }));
