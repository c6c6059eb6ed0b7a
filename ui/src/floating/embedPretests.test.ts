import { describe, expect, it } from "vitest";
import { colonPretest, parenPretest } from "./embedPretests";

const COLON_PRETEST =
  /(\w[^:\n]+?):\s*(https?:\/\/[^\s]+|www\.[^\s]+|[a-zA-Z0-9][a-zA-Z0-9-]+\.[a-zA-Z]{2,}[^\s]*)/;
const PAREN_PRETEST =
  /(\w[^\(\n]+?)\s*\((https?:\/\/[^\s\)]+|www\.[^\s\)]+|[a-zA-Z0-9][a-zA-Z0-9-]+\.[a-zA-Z]{2,}[^\s\)]*)\)/;

const cases = [
  "Docs: example.com/guide.",
  "Site: x.com",
  "Site (x.com)",
  "See (www.x.com)",
  "a: example.com",
  "ab: example.com",
  ": example.com",
  "-a: example.com",
  "ab:\n\n  example.com",
  "ab\n: example.com",
  "x:y: example.com",
  "ab (example.com",
  "ab\n\n  (example.com)",
  "a (example.com)",
  "ab (ex(ample.com)",
  "(ab (example.com)",
  "ab\t \n \n(https://x)",
  "é: example.com",
  "éé (example.com)",
  "a\u00a0\u3000(example.com)",
  "((((",
  "",
];

// Texts of the characters that matter, in a fixed sequence.
function* generated(count: number) {
  const alphabet = [
    "a",
    "b",
    "1",
    "_",
    " ",
    "\n",
    ":",
    "(",
    ")",
    ".",
    "-",
    "é",
    "www.",
    "http://",
    "ex.com",
    "\t",
  ];
  let seed = 7;
  for (let n = 0; n < count; n++) {
    let text = "";
    const length = n % 24;
    for (let i = 0; i < length; i++) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      text += alphabet[seed % alphabet.length];
    }
    yield text;
  }
}

describe("link embedding pre-tests", () => {
  it.each(cases)("%j answers as the regular expressions do", (text) => {
    expect(colonPretest(text)).toBe(COLON_PRETEST.test(text));
    expect(parenPretest(text)).toBe(PAREN_PRETEST.test(text));
  });

  it("agree with the regular expressions on generated texts", () => {
    for (const text of generated(20_000)) {
      expect([text, colonPretest(text)]).toEqual([
        text,
        COLON_PRETEST.test(text),
      ]);
      expect([text, parenPretest(text)]).toEqual([
        text,
        PAREN_PRETEST.test(text),
      ]);
    }
  });
});
