import type { ReactNode } from "react";

interface Props {
  onSupport: () => void;
  onExport: () => void;
  onImport: () => void;
  saveButton: ReactNode;
}

const plainButton =
  "rounded-lg border border-gray-200 bg-white px-3 py-1.5 text-gray-700 hover:bg-gray-50";

export default function SettingsFooter({
  onSupport,
  onExport,
  onImport,
  saveButton,
}: Props) {
  return (
    <footer className="flex flex-col gap-3 border-t border-gray-200 bg-white px-4 py-3 text-sm sm:flex-row sm:items-center sm:justify-between md:px-6 md:py-4 md:text-base">
      <div className="flex flex-wrap items-center gap-3">
        <a
          href="#"
          onClick={(e) => {
            e.preventDefault();
            onSupport();
          }}
          className="text-violet-600 hover:underline"
        >
          Need help? Contact Support
        </a>
        <button type="button" onClick={onExport} className={plainButton}>
          📤 Export
        </button>
        <button type="button" onClick={onImport} className={plainButton}>
          📥 Import
        </button>
      </div>
      <div>{saveButton}</div>
    </footer>
  );
}
