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
  ])("%s", async (_what, url, address) => {
    shell.reply("open_url", { success: true });
    await testSearchEngine(engine("Mine", url));
    expect(shell.calls).toEqual([
      { command: "open_url", args: { url: address } },
    ]);
    expect(console.log).toHaveBeenCalledWith(
      "[Test Search] Opening test URL:",
      address,
    );
    expect(shell.alerts).toEqual([opened("Mine")]);
  });

  it.each([
    [
      "the browser did not start",
      {
        success: false,
        error: "Recorder could not open the address (it ended with status 4)",
      },
      "Recorder could not open the address (it ended with status 4)",
    ],
    [
      "the address was refused",
      {
        success: false,
        error: "only web, mail and telephone addresses are opened",
      },
      "only web, mail and telephone addresses are opened",
    ],
    ["no reply", null, "the address could not be opened"],
  ])("reports a failure when %s", async (_, reply, reason) => {
    shell.reply("open_url", reply);
    await testSearchEngine(engine("Mine", "https://a.example/?q={{query}}"));
    expect(shell.alerts).toEqual([
      "❌ Failed to test search engine.\n\n" +
        `Error: ${reason}\n\n` +
        "Please check your URL format and try again.",
    ]);
  });

  it("reports a failure when the call is refused", async () => {
    shell.reject("open_url", "Refused");
    await testSearchEngine(engine("Mine", "https://a.example/?q={{query}}"));
    expect(shell.alerts).toEqual([
      "❌ Failed to test search engine.\n\nError: Refused\n\nPlease check your URL format and try again.",
    ]);
  });

  it("reports a template that forms no URL, quoting it as typed", async () => {
    await testSearchEngine(engine("Broken", "my site.example/?q={{query}}"));
    expect(shell.calls).toEqual([]);
    expect(shell.alerts).toEqual([
      "Invalid URL format for Broken.\n\n" +
        "URL: my site.example/?q={{query}}\n\n" +
        "Make sure to include {{query}} placeholder and use a valid URL format.\n\n" +
        "Example: https://www.google.com/search?q={{query}}",
    ]);
  });

  it("reports a template that is not a text", async () => {
    await testSearchEngine(engine("Odd", 42));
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
