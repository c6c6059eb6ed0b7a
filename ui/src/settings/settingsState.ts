import type { AppSettings } from "../types";

export type TabId = "general" | "prompts" | "search-engines";

export const tabs: { id: TabId; label: string }[] = [
  { id: "general", label: "General" },
  { id: "prompts", label: "Prompts" },
  { id: "search-engines", label: "Search Engines" },
];

export function isTabId(value: unknown): value is TabId {
  return tabs.some((t) => t.id === value);
}

// The keys whose change is stored at once; the lists compare by their JSON text.
export const watchedLists = [
  "customPrompts",
  "customSearchEngines",
  "disabledBuiltIns",
  "favoriteActions",
] as const;
export const watchedTexts = [
  "themePreset",
  "customThemeColor",
  "customHeaderColor",
] as const;

export function watchedKeysDiffer(a: AppSettings, b: AppSettings): boolean {
  return (
    watchedLists.some((k) => JSON.stringify(a[k]) !== JSON.stringify(b[k])) ||
    watchedTexts.some((k) => a[k] !== b[k])
  );
}

export function settingsDiffer(a: AppSettings, b: AppSettings): boolean {
  return JSON.stringify(a) !== JSON.stringify(b);
}

// get_settings answers {} when the store cannot be opened; sending anything
// back then would overwrite the stored settings, API keys included, with defaults.
export function isLoadedSettings(reply: unknown): reply is AppSettings {
  return (
    typeof reply === "object" &&
    reply !== null &&
    !Array.isArray(reply) &&
    Object.keys(reply).length > 0
  );
}

export function prefersDark(): boolean {
  return (
    typeof window.matchMedia === "function" &&
    window.matchMedia("(prefers-color-scheme: dark)").matches
  );
}

export function isDarkTheme(theme: unknown): boolean {
  return theme === "dark" || (theme === "auto" && prefersDark());
}

export function listOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

export function textOf(value: unknown, fallback = ""): string {
  return typeof value === "string" ? value : fallback;
}

export function isWebAddress(text: string): boolean {
  try {
    const url = new URL(text);
    return url.protocol === "https:" || url.protocol === "http:";
  } catch {
    return false;
  }
}

// The API keys go out only when edited: a key that get_settings could not
// know yet (a keyring still locked) must not be overwritten by its empty field.
export const apiKeys = ["openaiKey", "anthropicKey"] as const;

export function outgoing(
  settings: AppSettings,
  saved: AppSettings,
): AppSettings {
  const sent = { ...settings };
  for (const key of apiKeys) if (sent[key] === saved[key]) delete sent[key];
  return sent;
}
