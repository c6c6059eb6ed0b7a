import { invoke_command, listen_event, type Unlisten } from "./shell";
import type {
  AddHistoryItemInput,
  AIRequest,
  AIResponse,
  AppSettings,
  DesktopShortcutState,
  ExtractLinksResult,
  HistoryItem,
  HotkeyRoad,
  OcrResult,
  SearchResult,
  SettingsFileReply,
  SuccessReply,
  UpdateInfo,
} from "./types";

export interface ElectronAPI {
  getSelectedText(): Promise<string>;
  runAIAction(request: AIRequest): Promise<AIResponse>;
  getSettings(): Promise<AppSettings>;
  saveSettings(settings: AppSettings): Promise<SuccessReply>;
  exportSettings(): Promise<SettingsFileReply>;
  importSettings(): Promise<SettingsFileReply>;
  hideFloating(): void;
  copyToClipboard(text: string): void;
  pasteText(text: string): void;
  pasteHtml(html: string, text: string): void;
  pasteFormattedText(text: string, formattingMode: string): void;
  checkPasteable(): Promise<{ pasteable: boolean; reason: string }>;
  openSettings(tab?: string | null): void;
  onShowFloating(callback: (payload: string) => void): () => void;
  onNavigateToTab(callback: (tab: string) => void): () => void;
  onSaveBeforeClose(callback: (payload: unknown) => void): () => void;
  searchGoogle(query: string): Promise<SearchResult[]>;
  openUrl(url: string): void;
  tryOpenUrl(url: string): Promise<SuccessReply>;
  extractLinks(text: string): Promise<ExtractLinksResult>;
  performOCR(): Promise<OcrResult>;
  performOCRFromFile(file?: unknown): Promise<OcrResult>;
  getHistory(): Promise<HistoryItem[]>;
  addHistoryItem(item: AddHistoryItemInput): Promise<null>;
  toggleFavorite(id: string): Promise<null>;
  clearHistory(): Promise<null>;
  toggleActionFavorite(actionId: string): Promise<null>;
  getLogFilePath(): Promise<string>;
  getHotkeyRoad(): Promise<{ road: HotkeyRoad }>;
  openLogFile(): Promise<string>;
  showWarning(message: string): Promise<SuccessReply>;
  closeWindow(): void;
  openAccessibilitySettings(): void;
  checkAccessibilityPermission(): Promise<{
    granted: boolean;
    missing?: string[];
  }>;
  getDesktopShortcut(): Promise<DesktopShortcutState>;
  setDesktopShortcut(enabled: boolean): Promise<DesktopShortcutState>;
  checkForUpdates(): Promise<UpdateInfo>;
}

declare global {
  interface Window {
    electronAPI: ElectronAPI;
  }
}

function call<T>(command: string, args: object = {}): Promise<T> {
  return invoke_command<T>(command, args);
}

// Fire-and-forget commands: their reply and any failure go unobserved on purpose.
function send(command: string, args: object = {}): void {
  call(command, args).catch(() => undefined);
}

// Returns the unsubscribe function at once; an unsubscribe that comes before the
// shell has registered the listener still removes it as soon as it exists.
function subscribe<T>(
  event: string,
  callback: (payload: T) => void,
): () => void {
  let ended = false;
  let unlisten: Unlisten | null = null;
  listen_event<T>(event, (e) => callback(e.payload)).then(
    (fn) => {
      if (ended) {
        fn().catch(() => undefined);
      } else {
        unlisten = fn;
      }
    },
    (err) => console.error(`[bridge] listen ${event} failed:`, err),
  );
  return () => {
    ended = true;
    if (unlisten) {
      const fn = unlisten;
      unlisten = null;
      fn().catch(() => undefined);
    }
  };
}

const OCR_UNAVAILABLE: OcrResult = {
  text: "",
  error: "OCR not available in this version",
};

export const electronAPI: ElectronAPI = {
  getSelectedText: () => call("get_selected_text"),
  runAIAction: (request) => call("run_ai_action", { request }),
  getSettings: () => call("get_settings"),
  saveSettings: (settings) => call("save_settings", { settings }),
  exportSettings: () => call("export_settings"),
  importSettings: () => call("import_settings"),
  hideFloating: () => send("hide_floating"),
  copyToClipboard: (text) => send("copy_to_clipboard", { text }),
  pasteText: (text) => send("paste_text", { text }),
  pasteHtml: (html, text) => send("paste_html", { html, text }),
  pasteFormattedText: (text, formattingMode) =>
    send("paste_formatted_text", { text, formattingMode }),
  checkPasteable: () => call("check_pasteable"),
  openSettings: (tab) => send("open_settings", { tab: tab ?? null }),
  onShowFloating: (callback) => subscribe("show-floating", callback),
  onNavigateToTab: (callback) => subscribe("navigate-to-tab", callback),
  onSaveBeforeClose: (callback) => subscribe("save-before-close", callback),
  searchGoogle: (query) => call("search_google", { query }),
  openUrl: (url) => send("open_url", { url }),
  tryOpenUrl: (url) => call("open_url", { url }),
  extractLinks: (text) => call("extract_links", { text }),
  performOCR: () => Promise.resolve({ ...OCR_UNAVAILABLE }),
  performOCRFromFile: () => Promise.resolve({ ...OCR_UNAVAILABLE }),
  getHistory: () => call("get_history"),
  addHistoryItem: (item) => call("add_history_item", { item }),
  toggleFavorite: (id) => call("toggle_favorite", { id }),
  clearHistory: () => call("clear_history"),
  toggleActionFavorite: (actionId) =>
    call("toggle_action_favorite", { actionId }),
  getLogFilePath: () => call("get_log_file_path"),
  getHotkeyRoad: () => call("get_hotkey_road"),
  openLogFile: () => call("open_log_file"),
  showWarning: (message) => call("show_warning", { message }),
  closeWindow: () => send("close_settings_window"),
  openAccessibilitySettings: () => send("open_accessibility_settings"),
  checkAccessibilityPermission: () => call("check_accessibility_permission"),
  getDesktopShortcut: () => call("get_desktop_shortcut"),
  setDesktopShortcut: (enabled) => call("set_desktop_shortcut", { enabled }),
  checkForUpdates: () => call("check_for_updates"),
};

export function installBridge(): void {
  window.electronAPI = electronAPI;
}

// Components read the bridge from window, where the page's start installed it.
export function api(): ElectronAPI {
  return window.electronAPI;
}
