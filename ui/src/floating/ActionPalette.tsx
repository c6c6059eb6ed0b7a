import { useEffect, useMemo, useRef, useState } from "react";
import type { CustomPrompt } from "../types";
import type { BuiltInAction } from "./builtInActions";
import { fuzzyMatch } from "./fuzzyMatch";
import { fieldLook, mutedText } from "./looks";

interface Props {
  builtInActions: BuiltInAction[];
  customPrompts: CustomPrompt[];
  onSelectAction: (prompt: string) => void;
  onClose: () => void;
  isDark?: boolean;
}

interface PaletteEntry {
  id: string;
  label: string;
  icon?: string;
  prompt: string;
  kind: "builtin" | "custom";
}

export default function ActionPalette({
  builtInActions,
  customPrompts,
  onSelectAction,
  onClose,
  isDark = false,
}: Props) {
  const [paletteQuery, setPaletteQuery] = useState("");
  const [selectedIndex, setSelectedIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);

  const entries = useMemo(() => {
    const all: PaletteEntry[] = [
      ...builtInActions.map((a) => ({ ...a, kind: "builtin" as const })),
      ...customPrompts.map((p) => ({ ...p, kind: "custom" as const })),
    ];
    return paletteQuery === ""
      ? all
      : all.filter((e) => fuzzyMatch(e.label, paletteQuery));
  }, [builtInActions, customPrompts, paletteQuery]);

  useEffect(() => {
    inputRef.current?.focus();
  }, []);

  // The key handler reads the latest entries and index through a ref, so it is
  // installed once for as long as the palette is shown.
  const current = useRef({ entries, selectedIndex, onSelectAction, onClose });
  current.current = { entries, selectedIndex, onSelectAction, onClose };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const { entries, selectedIndex, onSelectAction, onClose } =
        current.current;
      if (e.key === "ArrowDown") {
        e.preventDefault();
        setSelectedIndex(Math.min(selectedIndex + 1, entries.length - 1));
      } else if (e.key === "ArrowUp") {
        e.preventDefault();
        setSelectedIndex(Math.max(selectedIndex - 1, 0));
      } else if (e.key === "Enter") {
        const entry = entries[selectedIndex];
        if (entry) {
          e.preventDefault();
          onSelectAction(entry.prompt);
        }
      } else if (e.key === "Escape") {
        e.preventDefault();
        onClose();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const count = entries.length;

  return (
    <div
      className={`flex h-full flex-col ${isDark ? "text-gray-100" : "text-gray-800"}`}
    >
      <div
        className={`border-b px-3 py-2 ${isDark ? "border-gray-700" : "border-gray-200"}`}
      >
        <div className="relative">
          <span className="pointer-events-none absolute top-1/2 left-2 -translate-y-1/2 text-xs">
            🔍
          </span>
          <input
            ref={inputRef}
            type="text"
            value={paletteQuery}
            onChange={(e) => {
              setPaletteQuery(e.target.value);
              setSelectedIndex(0);
            }}
            placeholder="Search actions... (type to filter)"
            className={`w-full rounded-lg border py-1.5 pr-2 pl-7 text-sm outline-none focus:border-violet-500 ${fieldLook(isDark)}`}
          />
        </div>
        <p className={`mt-1 text-[10px] ${mutedText(isDark)}`}>
          Use ↑↓ to navigate, Enter to select, Esc to close
        </p>
      </div>

      <div className="flex-1 overflow-y-auto px-2 py-1" role="listbox">
        {count === 0 ? (
          <p className={`py-6 text-center text-xs ${mutedText(isDark)}`}>
            No actions found
          </p>
        ) : (
          entries.map((entry, index) => {
            const selected = index === selectedIndex;
            const look = selected
              ? isDark
                ? "bg-violet-900/50 border-violet-500 text-white"
                : "bg-violet-50 border-violet-300 text-violet-900"
              : "border-transparent";
            return (
              <button
                key={`${entry.kind}-${entry.id}`}
                type="button"
                role="option"
                aria-selected={selected}
                className={`my-0.5 flex w-full items-center gap-2 rounded-lg border px-2 py-1.5 text-left ${look}`}
                onMouseEnter={() => setSelectedIndex(index)}
                onClick={() => onSelectAction(entry.prompt)}
              >
                <span className="w-6 text-center">{entry.icon || "✨"}</span>
                <span className="flex-1">
                  <span className="block text-sm font-medium">
                    {entry.label}
                  </span>
                  <span
                    className={`block text-[10px] ${selected && !isDark ? "text-gray-600" : mutedText(isDark)}`}
                  >
                    {entry.kind === "builtin" ? "Built-in" : "Custom"}
                  </span>
                </span>
                {selected && (
                  <span
                    className={`rounded px-1.5 text-xs ${
                      isDark
                        ? "bg-violet-500/40"
                        : "bg-violet-100 text-violet-700"
                    }`}
                  >
                    ↵
                  </span>
                )}
              </button>
            );
          })
        )}
      </div>

      <div
        className={`border-t px-3 py-1.5 text-[10px] ${
          isDark
            ? "border-gray-700 text-gray-400"
            : "border-gray-200 text-gray-500"
        }`}
      >
        {count}
        {count === 1 ? " action" : " actions"} available
      </div>
    </div>
  );
}
