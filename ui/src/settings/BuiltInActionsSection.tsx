import { builtInActions } from "../floating/builtInActions";
import SectionCard from "./SectionCard";

interface Props {
  disabled: string[];
  onChange: (disabled: string[]) => void;
}

export default function BuiltInActionsSection({ disabled, onChange }: Props) {
  return (
    <SectionCard
      title="Built-in Actions"
      note="Toggle which default actions appear in the popup."
    >
      <ul className="space-y-1">
        {builtInActions.map((action) => {
          const enabled = !disabled.includes(action.id);
          return (
            <li key={action.id}>
              <label className="flex cursor-pointer items-center gap-3 rounded-md px-2 py-1.5 text-sm text-gray-700 hover:bg-gray-50">
                <input
                  type="checkbox"
                  checked={enabled}
                  onChange={() =>
                    onChange(
                      enabled
                        ? [...disabled, action.id]
                        : disabled.filter((id) => id !== action.id),
                    )
                  }
                  className="h-4 w-4 accent-violet-600"
                />
                <span className="w-5 text-center">{action.icon}</span>
                <span>{action.label}</span>
              </label>
            </li>
          );
        })}
      </ul>
    </SectionCard>
  );
}
