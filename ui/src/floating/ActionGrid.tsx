import { memo, useState } from "react";
import type { CustomPrompt } from "../types";
import ActionCard, { type CardAction } from "./ActionCard";
import type { BuiltInAction } from "./builtInActions";
import { fieldLook, mutedText } from "./looks";

interface Props {
  builtInActions: BuiltInAction[];
  customPrompts: CustomPrompt[];
  onAction: (prompt: string) => void;
  isDark?: boolean;
  favoriteActions: string[];
  onToggleFavorite: (id: string) => void;
  customThemeColor?: string;
}

export function prepareActions<T extends CardAction>(
  actions: T[],
  filter: string,
  favoritesOnly: boolean,
  favorites: string[],
): T[] {
  const needle = filter.toLowerCase();
  let kept = actions.filter((a) => a.label.toLowerCase().includes(needle));
  if (favoritesOnly && favorites.length > 0) {
    kept = kept.filter((a) => favorites.includes(a.id));
  }
  return [
    ...kept.filter((a) => favorites.includes(a.id)),
    ...kept.filter((a) => !favorites.includes(a.id)),
  ];
}

function ActionGrid({
  builtInActions,
  customPrompts,
  onAction,
  isDark = false,
  favoriteActions,
  onToggleFavorite,
  customThemeColor,
}: Props) {
  const [actionFilter, setActionFilter] = useState("");
  const [showFavoritesOnly, setShowFavoritesOnly] = useState(false);

  const builtIns = prepareActions(
    builtInActions,
    actionFilter,
    showFavoritesOnly,
    favoriteActions,
  );
  const customs = prepareActions(
    customPrompts,
    actionFilter,
    showFavoritesOnly,
    favoriteActions,
  );
  const noFavorites = favoriteActions.length === 0;
  const favoritesTitle = noFavorites
    ? "No favorites yet"
    : showFavoritesOnly
      ? "Show all"
      : "Show favorites only";

  let emptyLine = "No actions available";
  if (actionFilter !== "") emptyLine = `No actions found for "${actionFilter}"`;
  else if (showFavoritesOnly && !noFavorites)
    emptyLine = "No favorite actions yet";

  const card = (action: CardAction, isCustom: boolean) => (
    <ActionCard
      key={action.id}
      action={action}
      isCustom={isCustom}
      isFavorite={favoriteActions.includes(action.id)}
      isDark={isDark}
      customThemeColor={customThemeColor}
      onAction={onAction}
      onToggleFavorite={onToggleFavorite}
    />
  );

  return (
    <div className="px-3 pt-2">
      <div className="mb-2 flex items-center gap-2">
        <div className="relative flex-1">
          <span className="pointer-events-none absolute top-1/2 left-2 -translate-y-1/2 text-xs">
            🔍
          </span>
          <input
            type="text"
            value={actionFilter}
            onChange={(e) => setActionFilter(e.target.value)}
            placeholder="Search actions..."
            className={`w-full rounded-lg border py-1.5 pr-7 pl-7 text-xs outline-none focus:border-violet-500 ${fieldLook(isDark)}`}
          />
          {actionFilter !== "" && (
            <button
              type="button"
              aria-label="Clear filter"
              className={`absolute top-1/2 right-2 -translate-y-1/2 text-xs ${mutedText(isDark)}`}
              onClick={() => setActionFilter("")}
            >
              ✕
            </button>
          )}
        </div>
        <button
          type="button"
          data-testid="favorites-toggle"
          title={favoritesTitle}
          disabled={noFavorites}
          onClick={() => setShowFavoritesOnly((v) => !v)}
          className={`rounded-lg border px-2 py-1 text-sm disabled:opacity-40 ${
            showFavoritesOnly
              ? "text-yellow-400"
              : isDark
                ? "text-gray-400"
                : "text-gray-500"
          } ${isDark ? "border-gray-700" : "border-gray-200"}`}
        >
          {showFavoritesOnly ? "★" : "☆"}
        </button>
      </div>

      {builtIns.length > 0 && (
        <div className="grid grid-cols-2 gap-2" data-testid="builtin-cards">
          {builtIns.map((a) => card(a, false))}
        </div>
      )}

      {customs.length > 0 && (
        <>
          <div className="my-2 flex items-center gap-2">
            <span
              className={`text-[10px] font-semibold tracking-widest uppercase ${mutedText(isDark)}`}
            >
              Custom Prompts
            </span>
            <div
              className={`h-px flex-1 ${isDark ? "bg-gray-700" : "bg-gray-100"}`}
            />
          </div>
          <div className="grid grid-cols-2 gap-2" data-testid="custom-cards">
            {customs.map((a) => card(a, true))}
          </div>
        </>
      )}

      {builtIns.length === 0 && customs.length === 0 && (
        <p className={`py-6 text-center text-xs ${mutedText(isDark)}`}>
          {emptyLine}
        </p>
      )}

      <div className="h-2" />
    </div>
  );
}

export default memo(ActionGrid);
