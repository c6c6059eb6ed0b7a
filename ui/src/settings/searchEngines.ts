import { api } from "../bridge";
import type { CustomSearchEngine } from "../types";
import { defaultSearchTemplate } from "./deployment";

export const testQuery = "test search";

export const exampleTemplates = [
  { name: "Google", template: defaultSearchTemplate },
  { name: "DuckDuckGo", template: "https://duckduckgo.com/?q={{query}}" },
  { name: "Wikipedia", template: "https://en.wikipedia.org/wiki/{{query}}" },
];

export function newSearchEngine(name: string, url: string): CustomSearchEngine {
  return { id: `custom-${Date.now()}`, name, url, enabled: true };
}

// Opens the template filled with a fixed query, so the user sees what a search will open.
export async function testSearchEngine(
  engine: CustomSearchEngine,
): Promise<void> {
  try {
    let address = engine.url.replaceAll(
      "{{query}}",
      encodeURIComponent(testQuery),
    );
    if (!address.startsWith("http://") && !address.startsWith("https://")) {
      address = "https://" + address;
    }
    try {
      new URL(address);
    } catch {
      window.alert(
        `Invalid URL format for ${engine.name}.\n\n` +
          `URL: ${engine.url}\n\n` +
          "Make sure to include {{query}} placeholder and use a valid URL format.\n\n" +
          `Example: ${defaultSearchTemplate}`,
      );
      return;
    }
    console.log("[Test Search] Opening test URL:", address);
    const reply = await api().tryOpenUrl(address);
    if (reply?.success !== true) {
      reportFailure(reply?.error || "the address could not be opened");
      return;
    }
    window.alert(
      "✅ Test search opened!\n\n" +
        `Engine: ${engine.name}\n` +
        `Test query: "${testQuery}"\n\n` +
        "If the search page opened correctly, your configuration is working!",
    );
  } catch (error) {
    console.error("[Test Search] Error:", error);
    reportFailure(String(error));
  }
}

function reportFailure(reason: string): void {
  window.alert(
    "❌ Failed to test search engine.\n\n" +
      `Error: ${reason}\n\n` +
      "Please check your URL format and try again.",
  );
}
