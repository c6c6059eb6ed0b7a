import { useEffect, useRef } from "react";
import { fieldLook, mutedText } from "./looks";

interface Props {
  typedText: string;
  onTypedTextChange: (text: string) => void;
  onContinue: () => void;
  isDark: boolean;
}

export default function EmptyView({
  typedText,
  onTypedTextChange,
  onContinue,
  isDark,
}: Props) {
  const boxRef = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    boxRef.current?.focus();
  }, []);
  const muted = mutedText(isDark);

  return (
    <div className="flex flex-col gap-2 p-3">
      <h2
        className={`text-sm font-semibold ${isDark ? "text-gray-100" : "text-gray-800"}`}
      >
        ✨ Paste or Type Text
      </h2>
      <textarea
        ref={boxRef}
        value={typedText}
        onChange={(e) => onTypedTextChange(e.target.value)}
        placeholder="Paste or type text here..."
        className={`h-32 w-full resize-none rounded-lg border p-2.5 text-sm outline-none focus:border-violet-500 ${fieldLook(isDark)}`}
      />
      <button
        type="button"
        disabled={typedText.trim() === ""}
        onClick={onContinue}
        className={`w-full rounded-lg px-3 py-2 text-xs font-semibold disabled:cursor-not-allowed ${
          isDark
            ? "bg-violet-400 text-gray-900 hover:bg-violet-300 disabled:bg-gray-700 disabled:text-gray-400"
            : "bg-violet-600 text-white hover:bg-violet-700 disabled:bg-gray-200 disabled:text-gray-400"
        }`}
      >
        Continue →
      </button>
      <div
        className={`mt-1 border-t pt-2 ${isDark ? "border-gray-700" : "border-gray-100"}`}
      >
        <p className={`text-xs ${muted}`}>
          <b>Or</b> select text anywhere and press the hotkey
        </p>
        <p
          className={`mt-1.5 rounded-md px-2 py-1.5 text-[11px] ${
            isDark
              ? "bg-violet-900/30 text-violet-200"
              : "bg-violet-50 text-violet-700"
          }`}
        >
          1. Highlight text • 2. Press hotkey • 3. Choose action
        </p>
      </div>
    </div>
  );
}
