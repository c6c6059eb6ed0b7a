import { useRef, useState } from "react";
import { api } from "../bridge";
import ResultBox, { type ResultBoxHandle } from "./ResultBox";
import { fieldLook } from "./looks";

interface Props {
  result: string;
  onOutput: (text: string) => void;
  onBack: () => void;
  isPasteable?: boolean;
  isDark?: boolean;
}

export default function ResultView({
  result,
  onOutput,
  onBack,
  isPasteable = true,
  isDark = false,
}: Props) {
  // The box holds editedText; it is read out only when Copy or Paste needs it.
  const editedText = useRef<ResultBoxHandle>(null);
  const [blank, setBlank] = useState(() => result.trim() === "");
  const [edited, setEdited] = useState(false);
  const [copied, setCopied] = useState(false);
  const [pasting, setPasting] = useState(false);
  const [pasted, setPasted] = useState(false);

  const text = () => editedText.current?.text() ?? result;

  const copy = () => {
    api().copyToClipboard(text());
    setCopied(true);
    setTimeout(() => setCopied(false), 2000);
  };

  const paste = () => {
    setPasting(true);
    setTimeout(() => {
      setPasting(false);
      setPasted(true);
      setTimeout(() => setPasted(false), 2000);
    }, 300);
    onOutput(text());
  };

  const pasteDisabled = pasting || pasted || blank || !isPasteable;

  return (
    <div className="flex h-full flex-col gap-2 p-3">
      <div className="relative flex-1">
        <ResultBox
          ref={editedText}
          initialText={result}
          onEdit={(isBlank) => {
            setBlank(isBlank);
            setEdited(true);
          }}
          placeholder="AI result will appear here..."
          className={`h-full min-h-[140px] w-full overflow-hidden rounded-lg border text-sm focus-within:border-violet-500 ${fieldLook(isDark)}`}
        />
        {edited && (
          <span className="absolute top-2 right-2 rounded bg-amber-100 px-1.5 py-0.5 text-[10px] text-amber-700">
            ✏️ Edited
          </span>
        )}
      </div>
      <div className="flex gap-2">
        <button
          type="button"
          disabled={blank || copied}
          onClick={copy}
          className={`flex-1 rounded-lg px-3 py-2 text-xs font-semibold text-white ${
            copied ? "bg-green-500" : "bg-blue-600 hover:bg-blue-700"
          } disabled:cursor-not-allowed ${copied ? "" : "disabled:bg-gray-300"}`}
        >
          {copied ? "✓ Copied" : "📋 Copy"}
        </button>
        <button
          type="button"
          disabled={pasteDisabled}
          title={isPasteable ? "" : "Cannot paste in this location"}
          onClick={paste}
          className={`flex flex-1 items-center justify-center gap-1.5 rounded-lg px-3 py-2 text-xs font-semibold text-white ${
            pasted
              ? "bg-green-500"
              : "bg-violet-600 hover:bg-violet-700 disabled:bg-gray-300"
          } disabled:cursor-not-allowed`}
        >
          {pasting ? (
            <>
              <span className="h-3 w-3 animate-spin rounded-full border-2 border-white border-t-transparent" />
              Pasting...
            </>
          ) : pasted ? (
            "✓ Pasted"
          ) : (
            "↳ Paste"
          )}
        </button>
        <button
          type="button"
          aria-label="Back"
          onClick={onBack}
          className={`rounded-lg border px-3 py-2 text-xs ${
            isDark
              ? "border-gray-700 bg-gray-800 text-gray-300 hover:bg-gray-700"
              : "border-gray-200 bg-white text-gray-600 hover:bg-gray-50"
          }`}
        >
          ←
        </button>
      </div>
    </div>
  );
}
