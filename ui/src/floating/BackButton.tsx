interface Props {
  label: string;
  isDark: boolean;
  onClick: () => void;
}

export default function BackButton({ label, isDark, onClick }: Props) {
  return (
    <button
      type="button"
      onClick={onClick}
      className={`w-full rounded-lg border px-3 py-2 text-xs font-medium ${
        isDark
          ? "border-gray-700 text-gray-300 hover:bg-gray-700"
          : "border-gray-200 text-gray-600 hover:bg-gray-50"
      }`}
    >
      {label}
    </button>
  );
}
