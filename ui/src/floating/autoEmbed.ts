import { colonPretest, parenPretest } from "./embedPretests";

export interface EmbedOutcome {
  result: string;
  html?: string;
}

// The page's patterns are read without the u flag on purpose: \w is ASCII only,
// \s is the ECMAScript white-space set, and lengths count UTF-16 code units.
const COLON_PATTERN =
  /(?:[""]([^""]{1,60})[""]|([A-Za-z](?:[\w\s]{1,60}?))):\s*((?:https?:\/\/)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:\/[^\s)}\]""',;]*)?)/g;
const PAREN_PATTERN =
  /([A-Za-z][\w\s]+?)\s*\(((?:https?:\/\/)?(?:www\.)?[a-zA-Z0-9][a-zA-Z0-9-]*(?:\.[a-zA-Z]{2,})+(?:\/[^\s)}\]"',;]*)?)\)/g;

const TRAILING = /[)}\].,;:!?]+$/;
const MAX_LABEL_WORDS = 6;

interface Entry {
  from: string;
  toHtml: string;
  toPlain: string;
}

export function escapeHtmlText(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;");
}

export function escapeHtmlAttribute(text: string): string {
  return escapeHtmlText(text).replace(/"/g, "&quot;");
}

function cleanUrl(raw: string): string {
  const url = raw.trim().replace(TRAILING, "");
  return url.startsWith("http") ? url : `https://${url}`;
}

function makeEntry(from: string, label: string, url: string): Entry {
  return {
    from,
    toHtml: `<a href="${escapeHtmlAttribute(url)}">${escapeHtmlText(label)}</a>`,
    toPlain: `${label} (${url})`,
  };
}

function colonLabel(
  quoted: string | undefined,
  bare: string | undefined,
): string {
  const label = (quoted !== undefined ? quoted : (bare ?? "")).trim();
  const words = label.split(/\s+/);
  return words.length > MAX_LABEL_WORDS
    ? words.slice(-MAX_LABEL_WORDS).join(" ")
    : label;
}

function replaceAll(text: string, from: string, to: string): string {
  return text.split(from).join(to);
}

export function htmlDocument(body: string): string {
  return [
    "<!DOCTYPE html>",
    "<html>",
    '<head><meta charset="UTF-8"></head>',
    "<body>",
    body,
    "</body>",
    "</html>",
  ].join("\n");
}

function findEntries(text: string): Entry[] {
  const entries: Entry[] = [];
  for (const m of text.matchAll(COLON_PATTERN)) {
    const entry = makeEntry(m[0], colonLabel(m[1], m[2]), cleanUrl(m[3]));
    console.log("[Auto-embed] colon pair:", entry.toPlain);
    entries.push(entry);
  }
  for (const m of text.matchAll(PAREN_PATTERN)) {
    if (entries.some((e) => e.from === m[0])) continue;
    const entry = makeEntry(m[0], m[1].trim(), cleanUrl(m[2]));
    console.log("[Auto-embed] parenthesis pair:", entry.toPlain);
    entries.push(entry);
  }
  return entries;
}

function embed(text: string): EmbedOutcome {
  const colon = colonPretest(text);
  const paren = parenPretest(text);
  console.log("[Auto-embed] pre-test colon:", colon, "parenthesis:", paren);
  if (!colon && !paren) return { result: text };

  const entries = findEntries(text);
  if (entries.length === 0) return { result: text };

  // The HTML copy is built from the escaped text, so the escaped form of each
  // matched text is what gets replaced there.
  let html = escapeHtmlText(text);
  let plain = text;
  for (const e of entries) {
    html = replaceAll(html, escapeHtmlText(e.from), e.toHtml);
    plain = replaceAll(plain, e.from, e.toPlain);
  }
  console.log("[Auto-embed] replacements:", entries.length);

  const body = html
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "")
    .join("<br>\n");
  return { result: plain, html: htmlDocument(body) };
}

export async function autoEmbed(text: string): Promise<EmbedOutcome> {
  try {
    return embed(text);
  } catch (err) {
    console.error("[Auto-embed Links] Error:", err);
    return { result: text };
  }
}
