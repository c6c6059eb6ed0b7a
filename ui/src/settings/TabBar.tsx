import { tabs, type TabId } from "./settingsState";

interface Props {
  active: TabId;
  accent: string;
  onSelect: (tab: TabId) => void;
}

export default function TabBar({ active, accent, onSelect }: Props) {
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
            className={
              "-mb-px border-b-2 py-3 text-sm font-medium " +
              (isActive
                ? "text-gray-900"
                : "border-transparent text-gray-500 hover:text-gray-700")
            }
            style={isActive ? { borderBottomColor: accent } : undefined}
          >
            {tab.label}
          </button>
        );
      })}
    </nav>
  );
}
