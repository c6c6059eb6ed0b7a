import {
  defaultThemePreset,
  presetInForce,
  standingOut,
  themePresets,
} from "../theme";
import SectionCard from "./SectionCard";

export type DisplayMode = "light" | "dark" | "auto";

const displayModes: { mode: DisplayMode; label: string }[] = [
  { mode: "light", label: "☀️ Light" },
  { mode: "dark", label: "🌙 Dark" },
  { mode: "auto", label: "🔄 Auto" },
];

// Dark look: the chosen mode is light on the dark card.
const chosenModeInDark = {
  background: "#f9fafb",
  borderColor: "#f9fafb",
  color: "#111827",
};

interface Props {
  dark: boolean;
  theme: unknown;
  customThemeColor: unknown;
  customHeaderColor: unknown;
  justApplied: boolean;
  onDisplayMode: (mode: DisplayMode) => void;
  onPreset: (presetId: string) => void;
}

export default function AppearanceSection({
  dark,
  theme,
  customThemeColor,
  customHeaderColor,
  justApplied,
  onDisplayMode,
  onPreset,
}: Props) {
  // Derived from the colours, so a reopened window or an import shows what
  // is in force.
  const chosen = presetInForce(customThemeColor, customHeaderColor);
  const showReset = chosen !== defaultThemePreset;
  return (
    <SectionCard
      title={
        <>
          Appearance
          {justApplied && (
            <span className="animate-pulse text-sm font-medium text-green-700">
              ✓ Applied!
            </span>
          )}
        </>
      }
      note="Changes apply instantly to both the popup and this settings page."
    >
      <h3 className="mb-2 text-sm font-medium text-gray-700">Display Mode</h3>
      <div className="mb-5 flex gap-2">
        {displayModes.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            aria-pressed={theme === mode}
            onClick={() => onDisplayMode(mode)}
            style={theme === mode && dark ? chosenModeInDark : undefined}
            className={
              "flex-1 rounded-lg border px-3 py-2 text-sm font-medium " +
              (theme === mode
                ? "border-gray-900 bg-gray-900 text-white"
                : "border-gray-200 bg-white text-gray-700 hover:bg-gray-50")
            }
          >
            {label}
          </button>
        ))}
      </div>
      <div className="mb-1 flex items-center justify-between">
        <h3 className="text-sm font-medium text-gray-700">Color Theme</h3>
        {showReset && (
          <button
            type="button"
            onClick={() => onPreset(defaultThemePreset)}
            className="text-xs text-violet-600 underline hover:text-violet-700"
          >
            Reset to default
          </button>
        )}
      </div>
      <p className="mb-3 text-xs text-gray-500">
        Applies the accent color to the popup header, action buttons, and this
        page.
      </p>
      <div className="grid grid-cols-3 gap-3">
        {Object.entries(themePresets).map(([id, preset]) => {
          const isChosen = id === chosen;
          // The chosen card's border against the others' grey one.
          const mark = standingOut(
            preset.accent,
            dark ? "#374151" : "#e5e7eb",
            3,
          );
          return (
            <button
              key={id}
              type="button"
              aria-pressed={isChosen}
              onClick={() => onPreset(id)}
              className={
                "flex flex-col items-center gap-2 rounded-lg bg-white p-3" +
                (isChosen
                  ? ""
                  : " border-2 border-gray-200 hover:border-gray-300")
              }
              style={
                isChosen
                  ? {
                      border: `2px solid ${mark}`,
                      boxShadow: `0 0 0 1px ${mark}33`,
                    }
                  : undefined
              }
            >
              <span
                className="block h-10 w-full rounded-md"
                style={{
                  background: `linear-gradient(135deg, ${preset.gradientFrom}, ${preset.gradientTo})`,
                }}
              />
              <span className="flex items-center gap-1 text-sm font-medium text-gray-900">
                {preset.name}
                {isChosen && <span style={{ color: mark }}>✓</span>}
              </span>
            </button>
          );
        })}
      </div>
    </SectionCard>
  );
}
