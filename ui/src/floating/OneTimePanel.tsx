import { fieldLook, mutedText } from "./looks";

interface Props {
  open: boolean;
  onToggle: () => void;
  prompt: string;
  onPromptChange: (prompt: string) => void;
  onRun: () => void;
  isDark: boolean;
}

export default function OneTimePanel({
  open,
  onToggle,
  prompt,
  onPromptChange,
  onRun,
  isDark,
}: Props) {
  const blank = prompt.trim() === "";
  return (
    <div
      className={`border-b px-3 py-1.5 ${isDark ? "border-gray-700" : "border-gray-100"}`}
    >
      <button
        type="button"
        onClick={onToggle}
        aria-expanded={open}
        className={`flex w-full items-center justify-between text-xs font-medium ${
          isDark ? "text-gray-300" : "text-gray-600"
        }`}
      >
        <span>✨ One-time Custom Prompt</span>
        <span
          className={`text-[10px] transition-transform ${open ? "rotate-180" : ""}`}
        >
          ▼
        </span>
      </button>
      {open && (
        <div className="mt-1.5 flex flex-col gap-1.5">
          <textarea
            value={prompt}
            onChange={(e) => onPromptChange(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && (e.metaKey || e.ctrlKey) && !blank) {
                e.preventDefault();
                onRun();
              }
            }}
            placeholder="Enter your custom prompt here... Use {{text}} for selected text"
            className={`h-20 w-full resize-none rounded-lg border p-2 text-xs outline-none focus:border-violet-500 ${fieldLook(isDark)}`}
          />
          <div className="flex items-center gap-2">
            <button
              type="button"
              disabled={blank}
              onClick={onRun}
              className="rounded-lg bg-violet-500 px-3 py-1.5 text-xs font-semibold text-white hover:bg-violet-600 disabled:cursor-not-allowed disabled:bg-gray-300"
            >
              ▶ Run Prompt
            </button>
            <span className={`text-[10px] ${mutedText(isDark)}`}>
              or press Cmd/Ctrl + Enter
            </span>
          </div>
        </div>
      )}
    </div>
  );
}
