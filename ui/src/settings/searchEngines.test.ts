import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../test/fakeShell";
import type { CustomSearchEngine } from "../types";
import { defaultSearchTemplate } from "./deployment";
import { testSearchEngine } from "./searchEngines";

const engine = (name: string, url: unknown): CustomSearchEngine =>
  ({ id: "e", name, url, enabled: true }) as CustomSearchEngine;

const opened = (name: string) =>
  `✅ Test search opened!\n\nEngine: ${name}\nTest query: "test search"\n\nIf the search page opened correctly, your configuration is working!`;

describe("testSearchEngine", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = installFakeShell();
    vi.spyOn(console, "log").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it("uses the deployment's web search as the example", () => {
    expect(defaultSearchTemplate).toBe(
      "https://www.google.com/search?q={{query}}",
    );
  });

  it.each([
    [
      "fills every marker and keeps a scheme",
      "https://a.example/s?q={{query}}&again={{query}}",
      "https://a.example/s?q=test%20search&again=test%20search",
    ],
    [
      "puts https:// in front of a template without a scheme",
      "b.example/find/{{query}}",
      "https://b.example/find/test%20search",
    ],
    [
      "keeps http://",
      "http://c.example/?q={{query}}",
      "http://c.example/?q=test%20search",
    ],
    [
      "leaves markers of another letter case alone",
      "d.example/?q={{QUERY}}",
      "https://d.example/?q={{QUERY}}",
    ],
    ["needs no marker", "e.example/", "https://e.example/"],
  ])("%s", (_what, url, address) => {
    testSearchEngine(engine("Mine", url));
    expect(shell.calls).toEqual([
      { command: "open_url", args: { url: address } },
    ]);
    expect(console.log).toHaveBeenCalledWith(
      "[Test Search] Opening test URL:",
      address,
    );
    expect(shell.alerts).toEqual([opened("Mine")]);
  });

  it("reports a template that forms no URL, quoting it as typed", () => {
    testSearchEngine(engine("Broken", "my site.example/?q={{query}}"));
    expect(shell.calls).toEqual([]);
    expect(shell.alerts).toEqual([
      "Invalid URL format for Broken.\n\n" +
        "URL: my site.example/?q={{query}}\n\n" +
        "Make sure to include {{query}} placeholder and use a valid URL format.\n\n" +
        "Example: https://www.google.com/search?q={{query}}",
    ]);
  });

  it("reports a template that is not a text", () => {
    testSearchEngine(engine("Odd", 42));
    expect(shell.calls).toEqual([]);
    expect(console.error).toHaveBeenCalledWith(
      "[Test Search] Error:",
      expect.any(TypeError),
    );
    expect(shell.alerts).toHaveLength(1);
    expect(shell.alerts[0]).toMatch(
      /^❌ Failed to test search engine\.\n\nError: TypeError: .+\n\nPlease check your URL format and try again\.$/,
    );
  });
});
