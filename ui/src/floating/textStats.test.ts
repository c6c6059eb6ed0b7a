import { describe, expect, it } from "vitest";
import { textStats } from "./textStats";

describe("textStats", () => {
  it.each([
    ["", 0, 0, 1],
    ["one", 1, 3, 1],
    ["  two words  ", 2, 13, 1],
    ["a\nb\n", 2, 4, 3],
    ["tab\tsep\rcr", 3, 10, 1],
    ["no\u00a0break\u3000ideo\ufeffbom", 4, 17, 1],
    ["line\u2028sep", 2, 8, 1],
    ["é ß 字", 3, 5, 1],
  ])("%j: %i words, %i chars, %i lines", (text, words, chars, lines) => {
    expect(textStats(text)).toEqual({ words, chars, lines });
    // The counts the split form gave.
    expect(words).toBe(text.split(/\s+/).filter((w) => w !== "").length);
    expect(lines).toBe(text.split("\n").length);
  });
});
