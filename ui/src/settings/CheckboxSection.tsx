import { useId } from "react";
import SectionCard from "./SectionCard";

interface Props {
  title: string;
  note: string;
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}

export default function CheckboxSection({
  title,
  note,
  label,
  checked,
  onChange,
}: Props) {
  const id = useId();
  return (
    <SectionCard title={title} note={note}>
      <div className="flex items-center gap-2">
        <input
          id={id}
          type="checkbox"
          checked={checked}
          onChange={(e) => onChange(e.target.checked)}
          className="h-4 w-4 accent-violet-600"
        />
        <label htmlFor={id} className="text-sm text-gray-700">
          {label}
        </label>
      </div>
    </SectionCard>
  );
}
