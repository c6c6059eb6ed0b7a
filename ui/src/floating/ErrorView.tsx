import { api } from "../bridge";
import { ACCESSIBILITY_DENIED, ACCESSIBILITY_GRANTED } from "./messages";
import BackButton from "./BackButton";

interface Props {
  errorText: string;
  // What the desktop lacks, when it is a desktop that no setting can change.
  missing?: string[];
  isDark: boolean;
  onBack: () => void;
}

export default function ErrorView({
  errorText,
  missing = [],
  isDark,
  onBack,
}: Props) {
  if (errorText === ACCESSIBILITY_GRANTED) {
    return (
      <div className="p-3">
        <div
          className={`rounded-lg border p-4 text-center ${
            isDark
              ? "border-green-800 bg-green-900/30 text-green-200"
              : "border-green-200 bg-green-50 text-green-800"
          }`}
        >
          <div className="text-3xl">✅</div>
          <p className="mt-2 font-bold">Permission Granted!</p>
          <p className="mt-1 text-xs">
            Closing automatically — press the hotkey again to start using
            Wordlark.
          </p>
        </div>
      </div>
    );
  }

  if (errorText === ACCESSIBILITY_DENIED) {
    return (
      <div className="p-3">
        <div
          className={`rounded-lg border p-3 text-xs ${
            isDark
              ? "border-red-800 bg-red-900/30 text-red-200"
              : "border-red-200 bg-red-50 text-red-800"
          }`}
        >
          <p className="text-sm font-bold">Accessibility Permission Required</p>
          <p className="mt-1">
            Wordlark needs Accessibility access so it can capture your selected
            text and paste results back.
          </p>
          {missing.length > 0 ? (
            <ul
              data-testid="access-missing"
              className="mt-2 list-disc space-y-0.5 pl-4"
            >
              {missing.map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ul>
          ) : (
            <>
              <ol className="mt-2 list-decimal space-y-0.5 pl-4">
                <li>Click the button below to open System Settings</li>
                <li>Go to Privacy &amp; Security → Accessibility</li>
                <li>
                  Enable or add <b>Wordlark</b>
                </li>
                <li>This window closes automatically when detected</li>
              </ol>
              <button
                type="button"
                onClick={() => api().openAccessibilitySettings()}
                className="mt-3 w-full rounded-lg bg-red-500 px-3 py-2 text-xs font-semibold text-white hover:bg-red-600"
              >
                Open Accessibility Settings →
              </button>
            </>
          )}
          <p className="mt-2 text-center text-[11px] opacity-80">
            ⟳ Checking automatically every second…
          </p>
        </div>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-2 p-3">
      <div
        data-testid="error-message"
        className={`rounded-lg border p-3 text-xs whitespace-pre-line ${
          isDark
            ? "border-red-800 bg-red-900/30 text-red-200"
            : "border-red-200 bg-red-50 text-red-700"
        }`}
      >
        {errorText}
      </div>
      <BackButton label="← Back" isDark={isDark} onClick={onBack} />
    </div>
  );
}
