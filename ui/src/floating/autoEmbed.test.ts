import { beforeAll, describe, expect, it, vi } from "vitest";
import { autoEmbed, htmlDocument } from "./autoEmbed";

const a = (url: string, label: string) => `<a href="${url}">${label}</a>`;

// [case, input, expected result, expected html body or null for no html]
const cases: [string, string, string, string | null][] = [
  [
    "one-word label, bare address with a path, trailing period",
    "Docs: example.com/guide.",
    "Docs (https://example.com/guide)",
    a("https://example.com/guide", "Docs"),
  ],
  [
    "single character before the first dot after a colon",
    "Site: x.com",
    "Site: x.com",
    null,
  ],
  [
    "single character before the first dot in parentheses",
    "Site (x.com)",
    "Site (x.com)",
    null,
  ],
  [
    "the same address with www. is embedded",
    "Site: www.x.com",
    "Site (https://www.x.com)",
    a("https://www.x.com", "Site"),
  ],
  [
    "the same address with https:// is embedded",
    "Site (https://x.com)",
    "Site (https://x.com)",
    a("https://x.com", "Site"),
  ],
  [
    "accented first word stays in front of the pair",
    "Café menu: example.com",
    "Café menu (https://example.com)",
    `Café ${a("https://example.com", "menu")}`,
  ],
  ["no labelled address", "Nothing to see here.", "Nothing to see here.", null],
  [
    "eight-word label keeps its last six words",
    "one two three four five six seven eight: example.com",
    "three four five six seven eight (https://example.com)",
    a("https://example.com", "three four five six seven eight"),
  ],
  [
    "the same pair twice is replaced at both places, one line each",
    "Docs: example.com\n\n  Docs: example.com  ",
    "Docs (https://example.com)\n\n  Docs (https://example.com)  ",
    `${a("https://example.com", "Docs")}<br>\n${a("https://example.com", "Docs")}`,
  ],
  [
    "parenthesis label keeps every word",
    "Read the full guide (example.com/docs)",
    "Read the full guide (https://example.com/docs)",
    a("https://example.com/docs", "Read the full guide"),
  ],
  [
    "closing parentheses and period after the address stay",
    "Docs (example.com)).",
    "Docs (https://example.com)).",
    `${a("https://example.com", "Docs")}).`,
  ],
  [
    "a pair across a carriage return and line feed",
    "Docs:\r\nexample.com",
    "Docs (https://example.com)",
    a("https://example.com", "Docs"),
  ],
  [
    "a bare host beginning with http gets no scheme",
    "Tool: httpbin.org",
    "Tool (httpbin.org)",
    a("httpbin.org", "Tool"),
  ],
  [
    "a one-letter label gives no pair",
    "A: example.com",
    "A: example.com",
    null,
  ],
  [
    "text around the pairs is escaped in the HTML only",
    "Q&A <now>\nDocs: example.com/a?x=1&y=2",
    "Q&A <now>\nDocs (https://example.com/a?x=1&y=2)",
    `Q&amp;A &lt;now&gt;<br>\n${a("https://example.com/a?x=1&amp;y=2", "Docs")}`,
  ],
  [
    "a quoted label with markup is escaped in the anchor text",
    '"<b>bold</b>": example.com',
    "<b>bold</b> (https://example.com)",
    a("https://example.com", "&lt;b&gt;bold&lt;/b&gt;"),
  ],
];

describe("autoEmbed", () => {
  beforeAll(() => {
    vi.spyOn(console, "log").mockImplementation(() => undefined);
  });

  it.each(cases)("%s", async (_name, input, result, body) => {
    const out = await autoEmbed(input);
    expect(out.result).toBe(result);
    if (body === null) {
      expect(out).toEqual({ result: input });
    } else {
      expect(out.html).toBe(htmlDocument(body));
    }
  });

  it("wraps the body in the seven-line document", () => {
    expect(htmlDocument("X")).toBe(
      '<!DOCTYPE html>\n<html>\n<head><meta charset="UTF-8"></head>\n<body>\nX\n</body>\n</html>',
    );
  });
});
