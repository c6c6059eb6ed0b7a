import type { CSSProperties } from "react";
import { adjustColor, behindWhiteText, standingOut } from "../theme";

interface Props {
  dirty: boolean;
  justSaved: boolean;
  enabled: boolean;
  accent: string;
  dark: boolean;
  onSave: () => void;
}

// The dark look's footer: a disabled button is a dark slot in it.
const darkSlot = "#111827";

// Enabled and disabled stand apart by 3:1 in either look: in the light one a
// dark fill with white text against a light grey, in the dark one a light fill
// with dark text against the dark slot.
function dirtyLook(accent: string, dark: boolean): CSSProperties {
  if (dark) {
    const fill = standingOut(accent || "#8b5cf6", darkSlot, 4.5);
    return {
      background: `linear-gradient(to right, ${fill}, ${adjustColor(fill, 10)})`,
      color: darkSlot,
    };
  }
  if (!accent)
    return { background: "linear-gradient(to right, #7c3aed, #9333ea)" };
  const fill = behindWhiteText(accent);
  return {
    background: `linear-gradient(to right, ${fill}, ${adjustColor(fill, -10)})`,
  };
}

export default function SaveButton({
  dirty,
  justSaved,
  enabled,
  accent,
  dark,
  onSave,
}: Props) {
  let look = "bg-gray-200 text-gray-400";
  let style: CSSProperties | undefined = dark
    ? { background: darkSlot, color: "#6b7280" }
    : undefined;
  if (justSaved) {
    look = "bg-green-500 text-white";
    style = undefined;
  } else if (dirty) {
    look = "text-white shadow-sm";
    style = dirtyLook(accent, dark);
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
