// The two link patterns run by Node's RegExp (a backtracking engine), for extract_links_bench: reads one
// file path a line from stdin, finds the entries of that file's text once and answers with a line of JSON,
// {entries, ms}. JavaScript's \w and \s are ASCII-only, so they are written out as the same Unicode classes
// the program uses.
import { readFileSync } from "node:fs";
import { createInterface } from "node:readline";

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

// The patterns are compiled anew on every call, as the command does.
const entries = (text) => {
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

let path = null;
let text = "";
for await (const line of createInterface({ input: process.stdin })) {
  if (line !== path) {
    path = line;
    text = readFileSync(path, "utf8");
  }
  const start = process.hrtime.bigint();
  const count = entries(text);
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  console.log(JSON.stringify({ entries: count, ms }));
}
