import { useCallback, useEffect, useRef, useState } from "react";
import { api } from "../bridge";
import { themePresets } from "../theme";
import type {
  AppSettings,
  CustomPrompt,
  CustomSearchEngine,
  HotkeyRoad,
  SuccessReply,
  UpdateInfo,
} from "../types";
import ApiKeysSection from "./ApiKeysSection";
import AppearanceSection, { type DisplayMode } from "./AppearanceSection";
import BuiltInActionsSection from "./BuiltInActionsSection";
import CheckboxSection from "./CheckboxSection";
import CustomPromptsEditor from "./CustomPromptsEditor";
import DebugSection from "./DebugSection";
import HotkeyEditor from "./HotkeyEditor";
import ResizeGrip from "../floating/ResizeGrip";
import SaveButton from "./SaveButton";
import SearchEnginesEditor from "./SearchEnginesEditor";
import SettingsFooter from "./SettingsFooter";
import TabBar from "./TabBar";
import UpdatesSection from "./UpdatesSection";
import { defaultSettings } from "./defaultSettings";
import { supportUrl } from "./deployment";
import {
  isDarkTheme,
  isLoadedSettings,
  isTabId,
  listOf,
  outgoing,
  settingsDiffer,
  textOf,
  watchedKeysDiffer,
  type TabId,
} from "./settingsState";
import { useTimers } from "./useTimers";

// "loading" until get_settings answers; "unreadable" when it answered nothing
// usable. Only "loaded" settings are ever sent back.
type LoadState = "loading" | "loaded" | "unreadable";

export const unreadableNotice =
  "⚠️ Your settings could not be read, so changes made here will not be saved.";

export const saveFailedNotice = (cause: string) =>
  `⚠️ Your changes could not be saved: ${cause}. They are still here; save again to retry.`;

const defaultAccent = "#7c3aed";

export default function SettingsPage() {
  const [settings, setSettings] = useState<AppSettings>(defaultSettings);
  const [savedSettings, setSavedSettings] =
    useState<AppSettings>(defaultSettings);
  const [loadState, setLoadState] = useState<LoadState>("loading");
  const [activeTab, setActiveTab] = useState<TabId>("general");
  const [justSaved, setJustSaved] = useState(false);
  const [justApplied, setJustApplied] = useState(false);
  const [updateResult, setUpdateResult] = useState<UpdateInfo | null>(null);
  const [checkingUpdates, setCheckingUpdates] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [sessionOnlyKeys, setSessionOnlyKeys] = useState<string[]>([]);
  const later = useTimers();
  const canSave = loadState === "loaded";

  const takeLoaded = useCallback((reply: unknown) => {
    if (isLoadedSettings(reply)) {
      setSettings(reply);
      setSavedSettings(reply);
      setLoadState("loaded");
    } else {
      setLoadState("unreadable");
    }
  }, []);

  useEffect(() => {
    let live = true;
    api()
      .getSettings()
      .then(
        (reply) => live && takeLoaded(reply),
        () => live && takeLoaded(null),
      );
    return () => {
      live = false;
    };
  }, [takeLoaded]);

  const [hotkeyRoad, setHotkeyRoad] = useState<HotkeyRoad>("keyGrab");
  useEffect(() => {
    let live = true;
    api()
      .getHotkeyRoad()
      .then(
        (reply) => live && reply?.road && setHotkeyRoad(reply.road),
        () => {},
      );
    return () => {
      live = false;
    };
  }, []);

  // A tab opened for an action (the popup's "+ Prompt") shows that action's
  // control; one the user picks opens at its top.
  const [openedForAction, setOpenedForAction] = useState(0);
  const selectTab = (tab: TabId) => {
    setActiveTab(tab);
    setOpenedForAction(0);
  };
  useEffect(
    () =>
      api().onNavigateToTab((tab) => {
        if (!isTabId(tab)) return;
        setActiveTab(tab);
        setOpenedForAction((n) => n + 1);
      }),
    [],
  );

  // True when the reply says the settings were written. A failed save leaves the edits in the window, so
  // that a second try can succeed.
  const takeSaveReply = (
    reply: SuccessReply | null | undefined,
    out: AppSettings,
  ) => {
    if (reply?.success !== true) {
      setSaveError(reply?.error || "Unknown error");
      return false;
    }
    setSaveError(null);
    const kept = reply.keptForSession ?? [];
    setSessionOnlyKeys((current) => [
      ...current.filter((key) => !(key in out)),
      ...kept,
    ]);
    return true;
  };

  // The automatic save: runs after a render that changed one of the watched keys.
  useEffect(() => {
    if (!canSave || !watchedKeysDiffer(settings, savedSettings)) return;
    const sent = settings;
    const out = outgoing(sent, savedSettings);
    api()
      .saveSettings(out)
      .then(
        (reply) => takeSaveReply(reply, out) && setSavedSettings(sent),
        () => undefined,
      );
    // Only the watched keys start a save; the rest is read as it stands.
  }, [
    settings.customPrompts,
    settings.customSearchEngines,
    settings.disabledBuiltIns,
    settings.favoriteActions,
    settings.themePreset,
    settings.customThemeColor,
    settings.customHeaderColor,
  ]);

  const updateSetting = (key: string, value: unknown) =>
    setSettings((current) => ({ ...current, [key]: value }));

  const dirty = canSave && settingsDiffer(settings, savedSettings);

  // closeAfter: the user chose to save as the window closes; a save that
  // fails keeps the window open with the edits.
  const save = (closeAfter = false) => {
    if (!canSave) return;
    const sent = settings;
    const out = outgoing(sent, savedSettings);
    api()
      .saveSettings(out)
      .then(
        (reply) => {
          if (!takeSaveReply(reply, out)) return;
          setSavedSettings(sent);
          setJustSaved(true);
          later(() => setJustSaved(false), 2000);
          if (closeAfter && reply?.success !== false) api().closeWindow();
        },
        () => undefined,
      );
  };
  const saveNow = useRef(save);
  saveNow.current = save;

  // Closing the window with edits not yet saved makes the shell ask whether
  // to save them, drop them or keep the window.
  useEffect(() => {
    if (!dirty) return;
    const ask = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = "";
    };
    window.addEventListener("beforeunload", ask);
    return () => window.removeEventListener("beforeunload", ask);
  }, [dirty]);

  useEffect(() => api().onSaveBeforeClose(() => saveNow.current(true)), []);

  const applyAppearance = (next: AppSettings) => {
    setSettings(next);
    if (!canSave) return;
    const sent = outgoing(next, savedSettings);
    const before = savedSettings;
    setSavedSettings(next);
    api()
      .saveSettings(sent)
      .then(
        (reply) => {
          if (!takeSaveReply(reply, sent)) {
            setSavedSettings(before);
            return;
          }
          setJustApplied(true);
          later(() => setJustApplied(false), 1500);
        },
        () => undefined,
      );
  };

  const chooseDisplayMode = (mode: DisplayMode) =>
    applyAppearance({ ...settings, theme: mode });

  const choosePreset = (id: string) => {
    const preset = themePresets[id];
    applyAppearance({
      ...settings,
      themePreset: id,
      customThemeColor: preset.accent,
      customHeaderColor: preset.header,
    });
  };

  const checkUpdates = () => {
    setCheckingUpdates(true);
    setUpdateResult(null);
    api()
      .checkForUpdates()
      .then(
        (info) => setUpdateResult(info ?? {}),
        (err) => setUpdateResult({ error: String(err) }),
      )
      .finally(() => setCheckingUpdates(false));
  };

  const exportSettings = async () => {
    try {
      const reply = await api().exportSettings();
      if (reply?.success && reply.path) {
        window.alert(`Settings exported successfully to:\n${reply.path}`);
      } else if (!reply?.canceled) {
        window.alert(`Export failed: ${reply?.error || "Unknown error"}`);
      }
    } catch (err) {
      window.alert(`Export failed: ${String(err) || "Unknown error"}`);
    }
  };

  const importSettings = async () => {
    try {
      const reply = await api().importSettings();
      if (reply?.success && reply.path) {
        const loaded = await api()
          .getSettings()
          .catch(() => null);
        takeLoaded(loaded);
        window.alert(`Settings imported successfully from:\n${reply.path}`);
      } else if (!reply?.canceled) {
        window.alert(`Import failed: ${reply?.error || "Unknown error"}`);
      }
    } catch (err) {
      window.alert(`Import failed: ${String(err) || "Unknown error"}`);
    }
  };

  const accent = textOf(settings.customThemeColor);
  const dark = isDarkTheme(settings.theme);
  const disabledBuiltIns = listOf<string>(settings.disabledBuiltIns);

  return (
    <div
      className={
        "flex h-screen flex-col bg-gray-50 text-gray-900" +
        (dark ? " settings-dark" : "")
      }
    >
      <header className="border-b border-gray-200 bg-white px-6 py-4">
        <h1 className="text-xl font-bold text-gray-900">Wordlark Settings</h1>
        <p className="text-sm text-gray-500">
          Configure your AI providers, hotkeys, and custom prompts
        </p>
      </header>
      <TabBar
        active={activeTab}
        accent={accent || defaultAccent}
        dark={dark}
        onSelect={selectTab}
      />
      {/* Each tab gets its own scroll area, so it opens at its top. */}
      <main key={activeTab} className="flex-1 overflow-y-auto">
        <div className="mx-auto max-w-2xl space-y-6 p-6">
          {loadState === "unreadable" && (
            <p
              role="alert"
              className="rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700"
            >
              {unreadableNotice}
            </p>
          )}
          {saveError !== null && (
            <p
              role="alert"
              className="rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700"
            >
              {saveFailedNotice(saveError)}
            </p>
          )}
          {activeTab === "general" && (
            <>
              <ApiKeysSection
                defaultProvider={textOf(
                  settings.defaultProvider,
                  defaultSettings.defaultProvider,
                )}
                openaiKey={textOf(settings.openaiKey)}
                anthropicKey={textOf(settings.anthropicKey)}
                sessionOnly={sessionOnlyKeys}
                onChange={updateSetting}
              />
              <HotkeyEditor
                hotkey={textOf(settings.hotkey, defaultSettings.hotkey)}
                road={hotkeyRoad}
                onChange={(hotkey) => updateSetting("hotkey", hotkey)}
              />
              <AppearanceSection
                dark={dark}
                theme={settings.theme}
                customThemeColor={settings.customThemeColor}
                customHeaderColor={settings.customHeaderColor}
                justApplied={justApplied}
                onDisplayMode={chooseDisplayMode}
                onPreset={choosePreset}
              />
              <CheckboxSection
                title="Auto-Embed Links"
                note="Automatically detect and embed links in AI responses"
                label="Enable automatic link embedding"
                checked={settings.autoEmbedLinks !== false}
                onChange={(on) => updateSetting("autoEmbedLinks", on)}
              />
              <CheckboxSection
                title="Sticky Tooltip"
                note="Keep tooltip open when clicking outside"
                label="Pin tooltip (stays open until manually closed)"
                checked={settings.stickyTooltip === true}
                onChange={(on) => updateSetting("stickyTooltip", on)}
              />
              <UpdatesSection
                checking={checkingUpdates}
                result={updateResult}
                onCheck={checkUpdates}
                onDownload={(url) => api().openUrl(url)}
              />
              <DebugSection
                onOpenLog={() => {
                  api()
                    .openLogFile()
                    .catch(() => undefined);
                }}
              />
            </>
          )}
          {activeTab === "prompts" && (
            <>
              <BuiltInActionsSection
                disabled={disabledBuiltIns}
                onChange={(ids) => updateSetting("disabledBuiltIns", ids)}
              />
              <CustomPromptsEditor
                prompts={listOf<CustomPrompt>(settings.customPrompts)}
                onChange={(list) => updateSetting("customPrompts", list)}
                revealed={openedForAction}
              />
            </>
          )}
          {activeTab === "search-engines" && (
            <SearchEnginesEditor
              engines={listOf<CustomSearchEngine>(settings.customSearchEngines)}
              onChange={(list) => updateSetting("customSearchEngines", list)}
            />
          )}
        </div>
      </main>
      <SettingsFooter
        onSupport={() => api().openUrl(supportUrl)}
        onExport={exportSettings}
        onImport={importSettings}
        saveButton={
          <SaveButton
            dirty={dirty}
            justSaved={justSaved}
            enabled={canSave && (dirty || justSaved)}
            accent={accent}
            dark={dark}
            onSave={() => save()}
          />
        }
      />
      <ResizeGrip />
    </div>
  );
}
