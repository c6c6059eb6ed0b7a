import { useEffect, useRef, useState } from "react";
import { api } from "../bridge";
import { hexToRgba } from "../theme";
import type { CustomSearchEngine } from "../types";
import { searchUrl } from "./searchUrl";
import BackButton from "./BackButton";
import { mutedText } from "./looks";

interface Props {
  searchQuery: string;
  onQueryChange: (query: string) => void;
  engines: CustomSearchEngine[];
  isDark: boolean;
  accentColor?: string;
  onBack: () => void;
}

function EngineButton({
  engine,
  disabled,
  isDark,
  accentColor,
  onOpen,
}: {
  engine: CustomSearchEngine;
  disabled: boolean;
  isDark: boolean;
  accentColor?: string;
  onOpen: (engine: CustomSearchEngine) => void;
}) {
  const [hovered, setHovered] = useState(false);
  const [left, setLeft] = useState(false);
  let style: React.CSSProperties | undefined;
  if (accentColor && !disabled) {
    const rest = isDark ? "#374151" : "#e5e7eb";
    style = hovered
      ? {
          borderColor: accentColor,
          ...(isDark ? {} : { backgroundColor: `${accentColor}15` }),
        }
      : {
          borderColor: rest,
          ...(left ? { backgroundColor: isDark ? "#1f2937" : "#ffffff" } : {}),
        };
  }
  const plainHover = accentColor
    ? ""
    : isDark
      ? "enabled:hover:border-violet-500 enabled:hover:bg-gray-700"
      : "enabled:hover:border-violet-500 enabled:hover:bg-violet-50";
  return (
    <button
      type="button"
      disabled={disabled}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => {
        setHovered(false);
        setLeft(true);
      }}
      onClick={() => onOpen(engine)}
      style={style}
      className={`truncate rounded-lg border px-2 py-2 text-xs font-medium disabled:cursor-not-allowed disabled:opacity-50 ${
        isDark
          ? "border-gray-700 bg-gray-800 text-gray-100"
          : "border-gray-200 bg-white text-gray-800"
      } ${plainHover}`}
    >
      {engine.name}
    </button>
  );
}

export default function SearchView({
  searchQuery,
  onQueryChange,
  engines,
  isDark,
  accentColor,
  onBack,
}: Props) {
  const inputRef = useRef<HTMLInputElement>(null);
  const blank = searchQuery.trim() === "";

  useEffect(() => {
    inputRef.current?.focus();
  }, []);

  const open = async (engine: CustomSearchEngine) => {
    if (blank) return;
    try {
      const q = searchQuery.trim();
      const address = searchUrl(engine.url, q);
      await api().addHistoryItem({
        inputText: q,
        outputText: `Opened ${engine.name} search`,
        actionLabel: `Search: ${engine.name}`,
        isFavorite: false,
      });
      console.log("[Search] Opening URL:", address);
      api().openUrl(address);
      api().hideFloating();
    } catch (err) {
      console.error("[Search] Error:", err);
      window.alert(`Failed to open search: ${String(err)}`);
    }
  };

  const restBorder = isDark ? "#374151" : "#d1d5db";
  const muted = mutedText(isDark);

  return (
    <div className="flex flex-col gap-2 p-3">
      <input
        ref={inputRef}
        type="text"
        value={searchQuery}
        onChange={(e) => onQueryChange(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") onBack();
        }}
        onFocus={(e) => {
          if (!accentColor) return;
          e.currentTarget.style.borderColor = accentColor;
          e.currentTarget.style.boxShadow = `0 0 0 2px ${hexToRgba(accentColor, 0.5)}`;
        }}
        onBlur={(e) => {
          if (!accentColor) return;
          e.currentTarget.style.borderColor = restBorder;
          e.currentTarget.style.boxShadow = "none";
        }}
        style={accentColor ? { outlineColor: accentColor } : undefined}
        placeholder="Enter search query..."
        className={`w-full rounded-lg border px-3 py-2 text-sm focus:outline-2 ${
          accentColor ? "" : "focus:border-violet-500 focus:outline-violet-500"
        } ${
          isDark
            ? "border-gray-700 bg-gray-700 text-gray-100 placeholder-gray-500"
            : "border-gray-300 bg-white text-gray-800 placeholder-gray-400"
        }`}
      />
      <p className={`text-[11px] ${muted}`}>
        💡 Type your query and click a search engine below
      </p>
      <p
        className={`text-xs font-semibold ${isDark ? "text-gray-300" : "text-gray-600"}`}
      >
        Available Search Engines:
      </p>
      <div className="grid grid-cols-2 gap-2">
        {engines.map((engine) => (
          <EngineButton
            key={engine.id}
            engine={engine}
            disabled={blank}
            isDark={isDark}
            accentColor={accentColor}
            onOpen={open}
          />
        ))}
      </div>
      <p className={`text-center text-[11px] ${muted}`}>
        {blank
          ? "Enter a query above to enable quick search"
          : "Click a search engine to open results in browser"}
      </p>
      <BackButton label="← Back to Actions" isDark={isDark} onClick={onBack} />
    </div>
  );
}
