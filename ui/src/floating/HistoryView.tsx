import { useCallback, useEffect, useMemo, useState } from "react";
import { api } from "../bridge";
import type { HistoryItem } from "../types";
import { relativeTime } from "./relativeTime";
import { mutedText } from "./looks";

interface Props {
  onSelectOutput: (outputText: string) => void;
  onClose: () => void;
  isDark?: boolean;
}

// Only a store file edited by hand holds entries without these texts.
const text = (v: unknown) => (typeof v === "string" ? v : "");

// A card shows one line of the input and two of the output; more than this
// never fits the widest window, and drawing it would cost the whole text.
const INPUT_SHOWN = 2000;
const OUTPUT_SHOWN = 4000;

function searchable(item: HistoryItem): string[] {
  return [item.inputText, item.outputText, item.actionLabel].map((v) =>
    text(v).toLowerCase(),
  );
}

export default function HistoryView({
  onSelectOutput,
  onClose,
  isDark = false,
}: Props) {
  const [historyItems, setHistoryItems] = useState<HistoryItem[]>([]);
  const [historyFilter, setHistoryFilter] = useState("");
  const [historyFavoritesOnly, setHistoryFavoritesOnly] = useState(false);

  const loadHistory = useCallback(async () => {
    const items = await api().getHistory();
    setHistoryItems(Array.isArray(items) ? items : []);
  }, []);

  useEffect(() => {
    loadHistory().catch((err) => console.error("[History] load failed:", err));
  }, [loadHistory]);

  const toggleStar = async (id: string) => {
    try {
      await api().toggleFavorite(id);
      await loadHistory();
    } catch (err) {
      console.error("[History] favourite failed:", err);
    }
  };

  const clear = async () => {
    try {
      const yes = await Promise.resolve(
        window.confirm("Clear all history? This cannot be undone."),
      );
      if (!yes) return;
      await api().clearHistory();
      await loadHistory();
    } catch (err) {
      console.error("[History] clear failed:", err);
    }
  };

  // Lower-cased once per load, and only while there is a filter to match.
  const filtering = historyFilter !== "";
  const lowered = useMemo(
    () => (filtering ? historyItems.map(searchable) : []),
    [historyItems, filtering],
  );
  const needle = historyFilter.toLowerCase();
  const shown = historyItems.filter(
    (item, i) =>
      (!historyFavoritesOnly || item.isFavorite === true) &&
      (!filtering || lowered[i].some((v) => v.includes(needle))),
  );
  const emptyLine =
    historyItems.length === 0
      ? "No history yet"
      : historyFavoritesOnly
        ? "No favorites yet"
        : "No matches found";
  const now = Date.now();
  const muted = mutedText(isDark);

  return (
    <div
      className={`flex h-full flex-col ${isDark ? "bg-gray-900 text-gray-100" : "bg-white text-gray-900"}`}
    >
      <div
        className={`flex items-center justify-between border-b px-3 py-2 ${
          isDark ? "border-gray-700" : "border-gray-200"
        }`}
      >
        <div className="flex items-center gap-2">
          <button
            type="button"
            onClick={onClose}
            className={`text-xs ${muted}`}
          >
            ← Back
          </button>
          <h2 className="text-sm font-semibold">History</h2>
        </div>
        <div className="flex items-center gap-1">
          <button
            type="button"
            title={historyFavoritesOnly ? "Show all" : "Show favorites"}
            onClick={() => setHistoryFavoritesOnly((v) => !v)}
            className={`rounded px-1.5 py-0.5 text-xs ${
              historyFavoritesOnly ? "bg-yellow-100 text-yellow-600" : ""
            }`}
          >
            ⭐
          </button>
          <button
            type="button"
            onClick={clear}
            className={`rounded px-1.5 py-0.5 text-xs hover:bg-red-50 ${isDark ? "text-red-400" : "text-red-600"}`}
          >
            Clear
          </button>
        </div>
      </div>
      <div className="px-3 py-2">
        <input
          type="text"
          value={historyFilter}
          onChange={(e) => setHistoryFilter(e.target.value)}
          placeholder="Search history..."
          className={`w-full rounded-lg border px-2.5 py-1.5 text-xs outline-none focus:border-violet-500 ${
            isDark
              ? "border-gray-700 bg-gray-800 text-gray-100 placeholder-gray-300"
              : "border-gray-200 bg-gray-50 text-gray-800 placeholder-gray-500"
          }`}
        />
      </div>
      <div className="flex-1 overflow-y-auto px-3 pb-3">
        {shown.length === 0 ? (
          <p className={`py-6 text-center text-xs ${muted}`}>{emptyLine}</p>
        ) : (
          shown.map((item) => (
            <div
              key={item.id}
              role="button"
              tabIndex={0}
              data-testid="history-item"
              onClick={() => onSelectOutput(text(item.outputText))}
              className={`mb-2 cursor-pointer rounded-lg border p-2.5 ${
                isDark
                  ? "border-gray-700 bg-gray-800 hover:border-violet-500"
                  : "border-gray-100 bg-white hover:border-violet-300"
              }`}
            >
              <div className="flex items-center justify-between gap-2">
                <span
                  className={`truncate text-[10px] font-semibold tracking-wide uppercase ${isDark ? "text-violet-400" : "text-violet-600"}`}
                >
                  {text(item.actionLabel)}
                </span>
                <span className="flex shrink-0 items-center gap-1">
                  <span className={`text-[10px] ${muted}`}>
                    {relativeTime(item.timestamp, now)}
                  </span>
                  <button
                    type="button"
                    aria-label={item.isFavorite ? "Unstar" : "Star"}
                    onClick={(e) => {
                      e.stopPropagation();
                      toggleStar(item.id);
                    }}
                    className="text-xs"
                  >
                    {item.isFavorite ? "⭐" : "☆"}
                  </button>
                </span>
              </div>
              <p className={`mt-1 truncate text-[11px] ${muted}`}>
                Input: {text(item.inputText).slice(0, INPUT_SHOWN)}
              </p>
              <p className="mt-0.5 line-clamp-2 text-xs">
                {text(item.outputText).slice(0, OUTPUT_SHOWN)}
              </p>
            </div>
          ))
        )}
      </div>
    </div>
  );
}
