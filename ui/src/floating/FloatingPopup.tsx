import {
  useCallback,
  useEffect,
  useMemo,
  useReducer,
  useRef,
  useState,
} from "react";
import { flushSync } from "react-dom";
import { api } from "../bridge";
import type { AppSettings, CustomPrompt, CustomSearchEngine } from "../types";
import ActionGrid from "./ActionGrid";
import ActionPalette from "./ActionPalette";
import { autoEmbed, type EmbedOutcome } from "./autoEmbed";
import {
  builtInActions,
  EXTRACT_LINKS_PROMPT,
  SEARCH_PROMPT,
} from "./builtInActions";
import EmptyView from "./EmptyView";
import ErrorView from "./ErrorView";
import HistoryView from "./HistoryView";
import LoadingView from "./LoadingView";
import {
  ACCESS_DENIED,
  ACCESSIBILITY_DENIED,
  ACCESSIBILITY_GRANTED,
  AUTOMATION_MESSAGE,
  EXTRACT_FAILED_MESSAGE,
  NO_TEXT_MESSAGE,
  SETTINGS_MESSAGE,
} from "./messages";
import OneTimePanel from "./OneTimePanel";
import { initialPopupState, popupReducer, type Capture } from "./popupState";
import PopupHeader from "./PopupHeader";
import ResizeGrip from "./ResizeGrip";
import ResultView from "./ResultView";
import SearchView from "./SearchView";
import TextPreview from "./TextPreview";

const EMPTY_FAVORITES: string[] = [];
// A long text written whole to the console is copied into every message.
const loggedText = (text: unknown) =>
  typeof text === "string" && text.length > 100
    ? `${text.slice(0, 100)}... (${text.length} chars)`
    : text;
const isBlank = (s: string) => s.trim() === "";
const errorTextOf = (err: unknown) =>
  typeof err === "string" ? err : String(err);

function rootElement(): HTMLElement | null {
  return document.getElementById("root");
}

function hideRootAtOnce(root: HTMLElement) {
  root.classList.add("floating-instant-hide");
  root.classList.remove("floating-ready");
}

function revealPopup() {
  const root = rootElement();
  if (!root) return;
  hideRootAtOnce(root);
  // Two frames, so the new content is laid out before the fade-in starts.
  requestAnimationFrame(() => {
    requestAnimationFrame(() => {
      root.classList.remove("floating-instant-hide");
      root.classList.add("floating-ready");
    });
  });
}

// The history entry carries both texts to the back end, which takes the page a while for long ones: it is
// sent once the result has been on screen for a frame, or after a moment when a hidden window draws nothing.
function afterDrawn(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() =>
      requestAnimationFrame(() => setTimeout(resolve, 0)),
    );
    setTimeout(resolve, 250);
  });
}

function hidePopup() {
  const root = rootElement();
  if (root) {
    root.classList.remove("floating-ready");
    root.classList.add("floating-instant-hide");
  }
  api().hideFloating();
}

function historyLabel(
  prompt: string,
  oneTime: boolean,
  settings: AppSettings,
): string {
  if (oneTime) return "One-Time Prompt";
  return (
    builtInActions.find((a) => a.prompt === prompt)?.label ||
    (settings.customPrompts ?? []).find((p) => p.prompt === prompt)?.label ||
    "AI Action"
  );
}

export default function FloatingPopup() {
  const [popup, dispatch] = useReducer(popupReducer, initialPopupState);
  const {
    view: popupView,
    capture,
    resultText,
    resultHtml,
    errorText,
    searchQuery,
  } = popup;
  const selectedText = capture.text;
  // The number of the newest capture, known at once (the state only after the next redraw): an action's
  // outcome for an older one adds nothing to the history.
  const newestCapture = useRef(0);
  const newCapture = useCallback(
    (text: string): Capture => ({ id: ++newestCapture.current, text }),
    [],
  );
  const [currentSettings, setCurrentSettings] = useState<AppSettings | null>(
    null,
  );
  const [resolvedTheme, setResolvedTheme] = useState("light");
  const [isPasteable, setIsPasteable] = useState(true);
  // What the desktop lacks for reading and typing, as the permission check names it.
  const [accessMissing, setAccessMissing] = useState<string[]>([]);
  const [typedText, setTypedText] = useState("");
  const [oneTimePanelOpen, setOneTimePanelOpen] = useState(false);
  const [oneTimePrompt, setOneTimePrompt] = useState("");
  const grantHandled = useRef(false);
  // An action still running when the popup goes away records nothing afterwards.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const cachedSettings = useRef<AppSettings | null>(null);

  // Draws a finished result at once, so that the wait for the screen starts from it; true once it has
  // been on screen and is still the user's to keep (no newer text, the popup still there).
  const showResult = async (
    captureId: number,
    outcome: EmbedOutcome,
    stillShown: () => boolean,
  ) => {
    flushSync(() =>
      dispatch({
        type: "finished",
        captureId,
        result: outcome.result,
        html: outcome.html,
      }),
    );
    if (!stillShown()) return false;
    await afterDrawn();
    return mounted.current;
  };

  const applySettings = useCallback((s: AppSettings) => {
    setCurrentSettings(s);
    const t = s?.theme || "light";
    if (t === "auto") {
      const dark =
        window.matchMedia?.("(prefers-color-scheme: dark)").matches ?? false;
      setResolvedTheme(dark ? "dark" : "light");
    } else {
      setResolvedTheme(t);
    }
  }, []);

  // The key handler is installed once; it reads the view and text through a ref.
  const keyState = useRef({ popupView, selectedText });
  keyState.current = { popupView, selectedText };

  useEffect(() => {
    api()
      .getSettings()
      .then(
        (s) => {
          cachedSettings.current = s;
          applySettings(s);
        },
        (err) => console.error("[FloatingPopup] get_settings failed:", err),
      );

    const onShow = (payload: unknown) => {
      const root = rootElement();
      if (root) hideRootAtOnce(root);

      if (payload === ACCESSIBILITY_DENIED || payload === ACCESS_DENIED) {
        if (payload === ACCESSIBILITY_DENIED) grantHandled.current = false;
        dispatch({
          type: "shownError",
          capture: newCapture(""),
          errorText:
            payload === ACCESS_DENIED
              ? AUTOMATION_MESSAGE
              : ACCESSIBILITY_DENIED,
        });
        revealPopup();
        return;
      }

      const t = typeof payload === "string" ? payload.trim() : "";
      dispatch({ type: "captured", capture: newCapture(t) });

      const c = cachedSettings.current;
      if (c !== null) {
        applySettings(c);
        revealPopup();
      }
      api()
        .getSettings()
        .then(
          (s) => {
            cachedSettings.current = s;
            applySettings(s);
            if (c === null) revealPopup();
          },
          (err) => {
            // Without settings the popup is still shown; its actions then say so.
            console.error("[FloatingPopup] get_settings failed:", err);
            if (c === null) revealPopup();
          },
        );
    };
    const unsubscribe = api().onShowFloating(onShow);

    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        // Handled here: WebKit hands a key the page leaves unhandled back to the window, and once the
        // window is hidden that goes astray and takes the first key of the next showing with it.
        e.preventDefault();
        hidePopup();
      } else if (e.key === "/") {
        const { popupView, selectedText } = keyState.current;
        if (popupView === "actions" && selectedText !== "") {
          e.preventDefault();
          dispatch({ type: "opened", view: "palette" });
        }
      }
    };
    window.addEventListener("keydown", onKey);

    return () => {
      unsubscribe();
      window.removeEventListener("keydown", onKey);
    };
  }, [applySettings, newCapture]);

  const handleAction = useCallback(
    async (prompt: string) => {
      if (currentSettings === null) {
        dispatch({ type: "erred", errorText: SETTINGS_MESSAGE });
        return;
      }
      if (isBlank(capture.text)) {
        dispatch({ type: "erred", errorText: NO_TEXT_MESSAGE });
        return;
      }
      if (prompt === SEARCH_PROMPT) {
        dispatch({ type: "searched" });
        return;
      }
      const { id: captureId, text } = capture;
      const stillShown = () => newestCapture.current === captureId;
      if (prompt === EXTRACT_LINKS_PROMPT) {
        dispatch({ type: "started", captureId });
        try {
          const reply = await api().extractLinks(text);
          if (reply.error) {
            dispatch({ type: "failed", captureId, errorText: reply.error });
            return;
          }
          if (!(await showResult(captureId, reply, stillShown))) return;
          await api().addHistoryItem({
            inputText: text,
            outputText: reply.result,
            actionLabel: "Embed Links",
            isFavorite: false,
          });
        } catch (err) {
          console.error("[FloatingPopup] extract_links failed:", err);
          dispatch({
            type: "failed",
            captureId,
            errorText: EXTRACT_FAILED_MESSAGE,
          });
        }
        return;
      }

      const o = oneTimePrompt;
      const oneTime = !isBlank(o);
      dispatch({ type: "started", captureId });
      const sent = oneTime ? o.replace("{{text}}", () => text) : prompt;
      console.log(
        "[FloatingPopup] action on text:",
        loggedText(text),
        "length:",
        text.length,
      );
      console.log("[FloatingPopup] prompt:", sent.slice(0, 100));

      let outcome: EmbedOutcome;
      try {
        const reply = await api().runAIAction({
          prompt: sent,
          text,
          provider: currentSettings.defaultProvider ?? "openai",
        });
        console.log("[FloatingPopup] reply:", {
          ...reply,
          result: loggedText(reply.result),
        });
        if (reply.error) {
          dispatch({ type: "failed", captureId, errorText: reply.error });
          return;
        }
        outcome =
          currentSettings.autoEmbedLinks === false
            ? { result: reply.result }
            : await autoEmbed(reply.result);
      } catch (err) {
        // A rejected call would otherwise leave the popup on "loading" for good.
        console.error("[FloatingPopup] run_ai_action failed:", err);
        dispatch({ type: "failed", captureId, errorText: errorTextOf(err) });
        return;
      }

      if (!(await showResult(captureId, outcome, stillShown))) return;
      try {
        await api().addHistoryItem({
          inputText: text,
          outputText: outcome.result,
          actionLabel: historyLabel(prompt, oneTime, currentSettings),
          isFavorite: false,
        });
      } catch (err) {
        // The result is shown already; losing its history entry must not hide it.
        console.error("[FloatingPopup] add_history_item failed:", err);
      }
      if (oneTime) {
        setOneTimePrompt("");
        setOneTimePanelOpen(false);
      }
    },
    [currentSettings, capture, oneTimePrompt],
  );

  const handleOutput = useCallback(
    (text: string) => {
      if (resultHtml !== undefined) {
        api().pasteHtml(resultHtml, text);
        return;
      }
      const m = currentSettings?.formattingMode || "auto";
      if (m !== "plain") api().pasteFormattedText(text, m);
      else api().pasteText(text);
    },
    [currentSettings, resultHtml],
  );

  const showHistoryOutput = useCallback((outputText: string) => {
    dispatch({ type: "historyPicked", outputText });
  }, []);

  const backToActions = useCallback(() => dispatch({ type: "back" }), []);
  const setSearchQuery = useCallback(
    (query: string) => dispatch({ type: "queryChanged", query }),
    [],
  );

  const toggleFavoriteAction = useCallback(async (id: string) => {
    try {
      await api().toggleActionFavorite(id);
      setCurrentSettings(await api().getSettings());
    } catch (err) {
      console.error("[FloatingPopup] favourite toggle failed:", err);
    }
  }, []);

  const outputMode = currentSettings?.outputMode;
  useEffect(() => {
    if (popupView !== "result" || outputMode !== "paste") {
      setIsPasteable(true);
      return;
    }
    let current = true;
    api()
      .checkPasteable()
      .then(
        (r) => {
          if (current) setIsPasteable(r.pasteable);
        },
        (err) => console.error("[FloatingPopup] check_pasteable failed:", err),
      );
    return () => {
      current = false;
    };
  }, [popupView, outputMode]);

  useEffect(() => {
    if (errorText !== ACCESSIBILITY_DENIED) return;
    grantHandled.current = false;
    let polling = true;
    const timer = setInterval(() => {
      api()
        .checkAccessibilityPermission()
        .then(
          (r) => {
            if (polling && Array.isArray(r?.missing))
              setAccessMissing(r.missing);
            // A reply that arrives after the poll ended must not close the window.
            if (!polling || r?.granted !== true || grantHandled.current) return;
            grantHandled.current = true;
            polling = false;
            clearInterval(timer);
            dispatch({ type: "erred", errorText: ACCESSIBILITY_GRANTED });
            setTimeout(() => {
              api().hideFloating();
              grantHandled.current = false;
            }, 2500);
          },
          () => undefined,
        );
    }, 800);
    return () => {
      polling = false;
      clearInterval(timer);
    };
  }, [errorText]);

  const isDark = resolvedTheme === "dark";
  const accentColor = currentSettings?.customThemeColor || undefined;
  const headerColor = currentSettings?.customHeaderColor || undefined;
  // Kept stable between redraws so that the memoised grid redraws only when they change.
  const visibleBuiltIns = useMemo(() => {
    const disabled = currentSettings?.disabledBuiltIns ?? [];
    return builtInActions.filter((a) => !disabled.includes(a.id));
  }, [currentSettings]);
  const enabledCustomPrompts = useMemo<CustomPrompt[]>(
    () =>
      (currentSettings?.customPrompts ?? []).filter((p) => p.enabled === true),
    [currentSettings],
  );
  const engines = useMemo<CustomSearchEngine[]>(
    () =>
      (currentSettings?.customSearchEngines ?? []).filter(
        (e) => e.enabled === true,
      ),
    [currentSettings],
  );

  const continueWithTyped = () => {
    const t = typedText.trim();
    if (t === "") return;
    dispatch({ type: "captured", capture: newCapture(t) });
    setTypedText("");
  };

  let content: React.ReactNode = null;
  switch (popupView) {
    case "empty":
      content = (
        <EmptyView
          typedText={typedText}
          onTypedTextChange={setTypedText}
          onContinue={continueWithTyped}
          isDark={isDark}
        />
      );
      break;
    case "actions":
      content = (
        <ActionGrid
          builtInActions={visibleBuiltIns}
          customPrompts={enabledCustomPrompts}
          onAction={handleAction}
          isDark={isDark}
          favoriteActions={currentSettings?.favoriteActions ?? EMPTY_FAVORITES}
          onToggleFavorite={toggleFavoriteAction}
          customThemeColor={accentColor}
        />
      );
      break;
    case "loading":
      content = <LoadingView isDark={isDark} />;
      break;
    case "result":
      content = (
        <ResultView
          key={resultText}
          result={resultText}
          onOutput={handleOutput}
          onBack={backToActions}
          isPasteable={isPasteable}
          isDark={isDark}
        />
      );
      break;
    case "search":
      content = (
        <SearchView
          searchQuery={searchQuery}
          onQueryChange={setSearchQuery}
          engines={engines}
          isDark={isDark}
          accentColor={accentColor}
          onBack={backToActions}
        />
      );
      break;
    case "error":
      content = (
        <ErrorView
          errorText={errorText}
          missing={accessMissing}
          isDark={isDark}
          onBack={backToActions}
        />
      );
      break;
    case "history":
      content = (
        <div className="h-[400px]">
          <HistoryView
            onSelectOutput={showHistoryOutput}
            onClose={backToActions}
            isDark={isDark}
          />
        </div>
      );
      break;
    case "palette":
      // At the default window height the content area is shorter than the
      // box; the palette then fits into it, footer included.
      content = (
        <div className="h-[400px] max-h-full">
          <ActionPalette
            builtInActions={visibleBuiltIns}
            customPrompts={enabledCustomPrompts}
            onSelectAction={handleAction}
            onClose={backToActions}
            isDark={isDark}
          />
        </div>
      );
      break;
  }

  return (
    <div
      className="h-full bg-transparent"
      data-view={popupView}
      data-theme={resolvedTheme}
    >
      <div
        data-testid="popup-panel"
        className={`flex h-full flex-col overflow-hidden rounded-xl ${
          isDark ? "bg-gray-800 text-gray-100" : "bg-white text-gray-800"
        }`}
      >
        <PopupHeader
          isDark={isDark}
          headerColor={headerColor}
          working={popupView === "loading"}
          showActionsButtons={popupView === "actions"}
          onHistory={() => dispatch({ type: "opened", view: "history" })}
          onAddPrompt={() => api().openSettings("prompts")}
          onSettings={() => api().openSettings()}
          onClose={hidePopup}
        />
        {popupView === "actions" && selectedText !== "" && (
          <TextPreview text={selectedText} isDark={isDark} />
        )}
        {popupView === "actions" && (
          <OneTimePanel
            open={oneTimePanelOpen}
            onToggle={() => setOneTimePanelOpen((v) => !v)}
            prompt={oneTimePrompt}
            onPromptChange={setOneTimePrompt}
            onRun={() => handleAction("")}
            isDark={isDark}
          />
        )}
        <div className="min-h-0 flex-1 overflow-y-auto">{content}</div>
        <ResizeGrip />
      </div>
    </div>
  );
}
