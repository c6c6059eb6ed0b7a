import type { AppSettings } from "../types";

// The settings object as get_settings answers it with every default in place.
export function defaultSettings(
  overrides: Partial<AppSettings> = {},
): AppSettings {
  return {
    openaiKey: "",
    anthropicKey: "",
    defaultProvider: "openai",
    openaiModel: "gpt-4-turbo",
    anthropicModel: "claude-3-5-sonnet-20241022",
    hotkey: "CmdOrCtrl+Shift+Space",
    customPrompts: [],
    outputMode: "clipboard",
    formattingMode: "auto",
    disabledBuiltIns: [],
    customSearchEngines: [],
    theme: "light",
    history: [],
    favoriteActions: [],
    autoEmbedLinks: true,
    customThemeColor: "",
    customHeaderColor: "",
    stickyTooltip: false,
    tooltipWidth: 400,
    tooltipHeight: 600,
    ...overrides,
  };
}
