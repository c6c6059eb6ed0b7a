import type { UpdateInfo } from "../types";
import SectionCard from "./SectionCard";
import UpdateResultBox from "./UpdateResultBox";

interface Props {
  checking: boolean;
  result: UpdateInfo | null;
  onCheck: () => void;
  onDownload: (url: string) => void;
}

export default function UpdatesSection({
  checking,
  result,
  onCheck,
  onDownload,
}: Props) {
  return (
    <SectionCard
      title="App Updates"
      note="Check for the latest version of Wordlark"
    >
      <button
        type="button"
        disabled={checking}
        onClick={onCheck}
        className="rounded-lg border border-gray-200 bg-white px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-50 disabled:opacity-60"
      >
        {checking ? "⏳ Checking..." : "🔄 Check for Updates"}
      </button>
      {result && <UpdateResultBox result={result} onDownload={onDownload} />}
    </SectionCard>
  );
}
