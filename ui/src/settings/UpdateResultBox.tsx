import type { UpdateInfo } from "../types";
import { isWebAddress } from "./settingsState";

interface Props {
  result: UpdateInfo;
  onDownload: (url: string) => void;
}

export default function UpdateResultBox({ result, onDownload }: Props) {
  if (result.error) {
    return (
      <div className="mt-3 rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
        {`❌ ${result.error}`}
      </div>
    );
  }
  if (result.updateAvailable === true) {
    const download = result.downloadUrl ?? "";
    return (
      <div className="mt-3 space-y-2 rounded-lg border border-amber-200 bg-amber-50 p-3 text-sm text-amber-900">
        <p className="font-semibold">
          {`🆕 Update available: v${result.latestVersion} (current: v${result.currentVersion})`}
        </p>
        {result.changelog && (
          <p className="whitespace-pre-line">{result.changelog}</p>
        )}
        {/* The address comes from the update server: only web pages are opened. */}
        {download !== "" && isWebAddress(download) && (
          <button
            type="button"
            onClick={() => onDownload(download)}
            className="rounded-md bg-amber-700 px-3 py-1.5 text-sm font-medium text-white hover:bg-amber-800"
          >
            Download Update
          </button>
        )}
      </div>
    );
  }
  return (
    <div className="mt-3 rounded-lg border border-green-200 bg-green-50 p-3 text-sm text-green-700">
      {`✓ You are on the latest version (v${result.currentVersion})`}
    </div>
  );
}
