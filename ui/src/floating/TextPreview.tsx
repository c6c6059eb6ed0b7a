import { useMemo } from "react";
import { mutedText } from "./looks";
import { hasLinks, previewText, textStats } from "./textStats";

export default function TextPreview({
  text,
  isDark,
}: {
  text: string;
  isDark: boolean;
}) {
  const { words, chars, lines } = useMemo(() => textStats(text), [text]);
  const links = useMemo(() => hasLinks(text), [text]);
  return (
    <div
      data-testid="preview"
      className={`border-b px-3 py-2 ${isDark ? "border-gray-700 bg-gray-800/60" : "border-gray-100 bg-gray-50"}`}
    >
      <div className="flex items-center gap-2">
        <p
          className={`flex-1 truncate text-xs italic ${isDark ? "text-gray-300" : "text-gray-600"}`}
        >
          {"\u201c"}
          {previewText(text)}
          {"\u201d"}
        </p>
        {links && (
          <span
            className={`shrink-0 rounded px-1.5 py-0.5 text-[10px] ${
              isDark
                ? "bg-violet-900/40 text-violet-300"
                : "bg-violet-100 text-violet-700"
            }`}
          >
            🔗 Links detected
          </span>
        )}
      </div>
      <div className={`mt-1 flex gap-3 text-[10px] ${mutedText(isDark)}`}>
        <span>📝 {words} words</span>
        <span>🔤 {chars} chars</span>
        <span>📄 {lines} lines</span>
      </div>
    </div>
  );
}
