import { standingOut } from "../theme";
import { tabs, type TabId } from "./settingsState";

interface Props {
  active: TabId;
  accent: string;
  dark: boolean;
  onSelect: (tab: TabId) => void;
}

export default function TabBar({ active, accent, dark, onSelect }: Props) {
  // The active tab's underline against the bar, which the others show.
  const indicator = standingOut(accent, dark ? "#1f2937" : "#ffffff", 3);
  return (
    <nav
      role="tablist"
      className="flex gap-6 border-b border-gray-200 bg-white px-6"
    >
      {tabs.map((tab) => {
        const isActive = tab.id === active;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={isActive}
            onClick={() => onSelect(tab.id)}
            // The indicator is drawn inline: the dark look recolours every
            // bottom-border class, which would hide the accent.
            className={
              "-mb-px py-3 text-sm font-medium " +
              (isActive ? "text-gray-900" : "text-gray-500 hover:text-gray-700")
            }
            style={{
              borderBottom: `2px solid ${isActive ? indicator : "transparent"}`,
            }}
          >
            {tab.label}
          </button>
        );
      })}
    </nav>
  );
}
