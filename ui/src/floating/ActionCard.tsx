import { useState } from "react";
import { hexToRgba } from "../theme";

export interface CardAction {
  id: string;
  label: string;
  icon?: string;
  prompt: string;
}

interface Props {
  action: CardAction;
  isCustom: boolean;
  isFavorite: boolean;
  isDark: boolean;
  customThemeColor?: string;
  onAction: (prompt: string) => void;
  onToggleFavorite: (id: string) => void;
}

export default function ActionCard({
  action,
  isCustom,
  isFavorite,
  isDark,
  customThemeColor,
  onAction,
  onToggleFavorite,
}: Props) {
  const [hovered, setHovered] = useState(false);
  const [left, setLeft] = useState(false);
  const accent = customThemeColor || undefined;

  let cardStyle: React.CSSProperties | undefined;
  let badgeStyle: React.CSSProperties | undefined;
  if (accent) {
    const restBorder = isDark ? "#374151" : "#f3f4f6";
    cardStyle = hovered
      ? {
          borderColor: hexToRgba(accent, isDark ? 0.5 : 0.3),
          backgroundColor: hexToRgba(accent, isDark ? 0.08 : 0.04),
        }
      : {
          borderColor: restBorder,
          ...(left
            ? { backgroundColor: isDark ? "rgba(31,41,55,0.8)" : "#ffffff" }
            : {}),
        };
    badgeStyle = {
      backgroundColor: hexToRgba(accent, isDark ? 0.18 : 0.1),
      color: accent,
    };
  }

  const tone = isCustom ? "fuchsia" : "violet";
  const badgeClass = accent
    ? ""
    : isDark
      ? tone === "violet"
        ? "bg-violet-900/40 text-violet-300"
        : "bg-fuchsia-900/40 text-fuchsia-300"
      : tone === "violet"
        ? "bg-violet-50 text-violet-500"
        : "bg-fuchsia-50 text-fuchsia-500";
  const cardClass = isDark
    ? `bg-gray-800/80 text-gray-100 ${accent ? "" : "border-gray-700 hover:border-gray-600"}`
    : `bg-white text-gray-800 ${accent ? "" : "border-gray-100 hover:border-gray-200"}`;

  return (
    <div
      className="group relative"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => {
        setHovered(false);
        setLeft(true);
      }}
    >
      <button
        type="button"
        data-action-id={action.id}
        className={`flex w-full items-center gap-2 rounded-lg border px-2.5 py-2 text-left transition-all active:scale-[0.97] ${cardClass}`}
        style={cardStyle}
        onClick={() => onAction(action.prompt)}
      >
        <span
          className={`flex h-7 w-7 shrink-0 items-center justify-center rounded-md text-sm ${badgeClass}`}
          style={badgeStyle}
        >
          {action.icon || "✨"}
        </span>
        <span className="truncate text-xs font-semibold">{action.label}</span>
      </button>
      <button
        type="button"
        title={isFavorite ? "Remove from favorites" : "Add to favorites"}
        className={`absolute top-1 right-1 px-0.5 text-xs leading-none ${
          isFavorite
            ? "text-yellow-400"
            : `opacity-0 group-hover:opacity-100 ${isDark ? "text-gray-500" : "text-gray-400"}`
        }`}
        onClick={(e) => {
          e.stopPropagation();
          onToggleFavorite(action.id);
        }}
      >
        {isFavorite ? "★" : "☆"}
      </button>
    </div>
  );
}
