import { useEffect, useRef } from "react";

// Each new value of `key` scrolls the box into view and, 300 ms later, focuses the field.
export function useRevealOnChange<B extends HTMLElement, F extends HTMLElement>(
  key: string | null,
) {
  const box = useRef<B>(null);
  const field = useRef<F>(null);
  useEffect(() => {
    if (key === null) return;
    box.current?.scrollIntoView?.({ behavior: "smooth", block: "nearest" });
    const id = setTimeout(() => field.current?.focus(), 300);
    return () => clearTimeout(id);
  }, [key]);
  return { box, field };
}
