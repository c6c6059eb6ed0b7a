import type { CSSProperties } from "react";

interface Props {
  dirty: boolean;
  justSaved: boolean;
  enabled: boolean;
  accent: string;
  onSave: () => void;
}

export default function SaveButton({
  dirty,
  justSaved,
  enabled,
  accent,
  onSave,
}: Props) {
  let look = "bg-gray-200 text-gray-400";
  let style: CSSProperties | undefined;
  if (justSaved) {
    look = "bg-green-500 text-white";
  } else if (dirty) {
    look = "text-white shadow-sm";
    style = {
      background: accent
        ? `linear-gradient(to right, ${accent}, ${accent}cc)`
        : "linear-gradient(to right, #7c3aed, #9333ea)",
    };
  }
  return (
    <button
      type="button"
      disabled={!enabled}
      onClick={onSave}
      className={
        "rounded-lg px-5 py-2 font-medium disabled:cursor-not-allowed " + look
      }
      style={style}
    >
      {justSaved ? "✓ Saved!" : "Save Settings"}
    </button>
  );
}
