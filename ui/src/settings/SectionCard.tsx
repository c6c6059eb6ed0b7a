import type { ReactNode } from "react";

interface Props {
  title: ReactNode;
  note?: ReactNode;
  aside?: ReactNode;
  children?: ReactNode;
}

export default function SectionCard({ title, note, aside, children }: Props) {
  return (
    <section className="rounded-xl border border-gray-200 bg-white p-5 shadow-sm">
      <div className="mb-3 flex items-start justify-between gap-3">
        <div>
          <h2 className="flex items-center gap-2 text-base font-semibold text-gray-900">
            {title}
          </h2>
          {note && <p className="mt-1 text-sm text-gray-500">{note}</p>}
        </div>
        {aside}
      </div>
      {children}
    </section>
  );
}
