import { adjustColor, behindWhiteText } from "../theme";

interface Props {
  isDark: boolean;
  headerColor?: string;
  working: boolean;
  showActionsButtons: boolean;
  onHistory: () => void;
  onAddPrompt: () => void;
  onSettings: () => void;
  onClose: () => void;
}

export function headerStyle(
  headerColor: string,
  isDark: boolean,
): React.CSSProperties {
  // Both ends of the gradient carry the white title and buttons legibly.
  const first = behindWhiteText(headerColor);
  const second = behindWhiteText(adjustColor(headerColor, isDark ? 10 : -10));
  return {
    background: `linear-gradient(to right, ${first}, ${second})`,
    borderBottom: isDark
      ? "1px solid rgba(55, 65, 81, 1)"
      : `1px solid ${adjustColor(headerColor, -20)}`,
  };
}

export default function PopupHeader({
  isDark,
  headerColor,
  working,
  showActionsButtons,
  onHistory,
  onAddPrompt,
  onSettings,
  onClose,
}: Props) {
  const coloured = Boolean(headerColor);
  const look = coloured
    ? ""
    : isDark
      ? "bg-gray-800 border-b border-gray-700"
      : "bg-white border-b border-gray-100";
  const title = coloured
    ? "text-white"
    : isDark
      ? "text-gray-100"
      : "text-gray-800";
  const soft = coloured
    ? "text-white"
    : isDark
      ? "text-gray-400"
      : "text-gray-500";
  const button = `rounded-md px-1.5 py-0.5 text-xs ${soft} ${
    coloured
      ? "hover:bg-white/15"
      : isDark
        ? "hover:bg-gray-700"
        : "hover:bg-gray-100"
  }`;

  // The shell drags the window from elements marked as drag region; the
  // buttons carry no mark, so pressing them never starts a move.
  return (
    <div
      data-drag-region
      data-testid="popup-header"
      className={`flex shrink-0 cursor-move items-center justify-between px-3 py-2 select-none ${look}`}
      style={coloured ? headerStyle(headerColor!, isDark) : undefined}
    >
      <div data-drag-region className="flex items-center gap-2">
        <span
          data-drag-region
          className={`h-2 w-2 rounded-full ${coloured ? "bg-white/70" : "bg-violet-500"}`}
        />
        <span data-drag-region className={`text-sm font-semibold ${title}`}>
          Wordlark
        </span>
        {working && (
          <span data-drag-region className={`text-xs ${soft}`}>
            • Working...
          </span>
        )}
      </div>
      <div
        className="flex cursor-default items-center gap-1"
        onMouseDown={(e) => e.stopPropagation()}
      >
        {showActionsButtons && (
          <>
            <button
              type="button"
              title="View history"
              className={button}
              onClick={onHistory}
            >
              History
            </button>
            <button
              type="button"
              title="Add custom prompt"
              className={button}
              onClick={onAddPrompt}
            >
              + Prompt
            </button>
          </>
        )}
        <button
          type="button"
          title="Settings"
          className={button}
          onClick={onSettings}
        >
          ⚙
        </button>
        <button
          type="button"
          title="Close"
          className={button}
          onClick={onClose}
        >
          ✕
        </button>
      </div>
    </div>
  );
}
