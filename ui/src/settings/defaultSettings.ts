import type { AppSettings } from "../types";

// What the window shows and edits until get_settings has answered.
export const defaultSettings: AppSettings = {
  openaiKey: "",
  anthropicKey: "",
  defaultProvider: "openai",
  openaiModel: "gpt-4o",
  anthropicModel: "claude-3-5-sonnet-20241022",
  hotkey: "CmdOrCtrl+Shift+Space",
  customPrompts: [],
  outputMode: "clipboard",
  formattingMode: "auto",
  disabledBuiltIns: [],
  customSearchEngines: [],
  theme: "light",
};
