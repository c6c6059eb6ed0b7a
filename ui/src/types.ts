export interface CustomPrompt {
  id: string;
  label: string;
  prompt: string;
  icon?: string;
  enabled: boolean;
}

export interface CustomSearchEngine {
  id: string;
  name: string;
  url: string;
  enabled: boolean;
}

export interface HistoryItem {
  id: string;
  timestamp: number;
  inputText: string;
  outputText: string;
  actionLabel: string;
  isFavorite: boolean;
}

export interface AddHistoryItemInput {
  inputText: string;
  outputText: string;
  actionLabel: string;
  isFavorite: boolean;
}

export interface AppSettings {
  openaiKey?: string;
  anthropicKey?: string;
  defaultProvider?: string;
  openaiModel?: string;
  anthropicModel?: string;
  hotkey?: string;
  customPrompts?: CustomPrompt[];
  outputMode?: string;
  formattingMode?: string;
  disabledBuiltIns?: string[];
  customSearchEngines?: CustomSearchEngine[];
  theme?: string;
  history?: HistoryItem[];
  favoriteActions?: string[];
  autoEmbedLinks?: boolean;
  customThemeColor?: string;
  customHeaderColor?: string;
  stickyTooltip?: boolean;
  tooltipWidth?: number;
  tooltipHeight?: number;
  themePreset?: string;
  [key: string]: unknown;
}

export interface AIRequest {
  prompt: string;
  text: string;
  provider: string;
  model?: string;
}

export interface AIResponse {
  result: string;
  error: string | null;
}

// The hotkey as a shortcut in the desktop's own settings, where the desktop
// gives programs no global key (GNOME's custom shortcuts).
export interface DesktopShortcutState {
  offered: boolean;
  desktop?: string;
  bound?: boolean;
  binding?: string;
  command?: string;
  error?: string;
}

export interface SuccessReply {
  success: boolean;
  error?: string;
  // The API keys of the save that the system keyring has not taken: they last only as long as the program.
  keptForSession?: string[];
}

export interface SettingsFileReply {
  success: boolean;
  path?: string | null;
  canceled?: boolean;
  error?: string | null;
}

export interface UpdateInfo {
  updateAvailable?: boolean;
  currentVersion?: string;
  latestVersion?: string;
  changelog?: string;
  downloadUrl?: string;
  error?: string;
}

export interface SearchResult {
  title: string;
  url: string;
  snippet: string;
}

export interface ExtractLinksResult {
  result: string;
  html?: string;
  error?: string;
}

export interface OcrResult {
  text: string;
  error: string;
}

// How the hotkey reaches the program: its own key grab, the desktop portal's
// global shortcut, or a shortcut of the desktop's settings running
// `wordlark --toggle`.
export type HotkeyRoad = "keyGrab" | "portal" | "desktopShortcut";
