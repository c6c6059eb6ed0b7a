import type { CustomPrompt } from "../types";

export const defaultPromptIcon = "✨";

export const promptIcons = [
  "\u2728",
  "\u270f\ufe0f",
  "\u{1f4dd}",
  "\u{1f50d}",
  "\u{1f4a1}",
  "\u{1f3af}",
  "\u{1f680}",
  "\u2764\ufe0f",
  "\u2b50",
  "\u{1f525}",
  "\u{1f31f}",
  "\u{1f4da}",
  "\u{1f5e3}\ufe0f",
  "\u{1f3a8}",
  "\u{1f9e0}",
  "\u{1f48e}",
  "\u26a1",
  "\u{1f308}",
  "\u{1f6e0}\ufe0f",
  "\u{1f310}",
];

export function newPromptId(): string {
  return `prompt-${Date.now()}-${Math.random().toString(36).slice(2, 8)}`;
}

export interface PromptDraft {
  id: string;
  label: string;
  prompt: string;
  icon: string;
}

export function isDraftComplete(draft: { label: string; prompt: string }) {
  return draft.label.trim() !== "" && draft.prompt.trim() !== "";
}

// An existing prompt keeps its place, its other keys and their order; a new one goes last.
export function commitPrompt(
  list: CustomPrompt[],
  draft: PromptDraft,
): CustomPrompt[] {
  const label = draft.label.trim();
  const prompt = draft.prompt.trim();
  if (list.some((p) => p.id === draft.id)) {
    return list.map((p) =>
      p.id === draft.id ? { ...p, label, prompt, icon: draft.icon } : p,
    );
  }
  return [
    ...list,
    { id: draft.id, label, prompt, icon: draft.icon, enabled: true },
  ];
}

export function swapItems<T>(list: T[], i: number, j: number): T[] {
  if (i < 0 || j < 0 || i >= list.length || j >= list.length) return list;
  const next = [...list];
  [next[i], next[j]] = [next[j], next[i]];
  return next;
}
