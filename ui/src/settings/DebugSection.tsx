import SectionCard from "./SectionCard";

export default function DebugSection({ onOpenLog }: { onOpenLog: () => void }) {
  return (
    <SectionCard title="Debug" note="Access debugging logs for troubleshooting">
      <button
        type="button"
        onClick={onOpenLog}
        className="rounded-lg border border-gray-200 bg-white px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-50"
      >
        📋 Open Debug Log File
      </button>
      <p className="mt-2 text-xs text-gray-500">
        View detailed logs to troubleshoot issues
      </p>
    </SectionCard>
  );
}
