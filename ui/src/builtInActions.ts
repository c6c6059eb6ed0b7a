export interface BuiltInAction {
  id: string;
  label: string;
  icon: string;
  isBuiltIn: true;
  prompt: string;
}

export const SEARCH_PROMPT = "__SEARCH__";
export const EXTRACT_LINKS_PROMPT = "__EXTRACT_LINKS__";

const withText = (instruction: string) => `${instruction}\n\n{{text}}`;

export const builtInActions: BuiltInAction[] = [
  {
    id: "fix-grammar",
    label: "Fix Grammar",
    icon: "\u2713",
    isBuiltIn: true,
    prompt: withText(
      "Fix grammar, spelling, and punctuation errors in the following text. Also improve sentence structure, word choice, and clarity where needed \u2014 while keeping the original meaning, tone, and style intact. Preserve any URLs or links exactly as they appear. Return only the improved text with no explanations:",
    ),
  },
  {
    id: "rewrite",
    label: "Rewrite",
    icon: "\u270f\ufe0f",
    isBuiltIn: true,
    prompt: withText(
      "Rewrite the following text to be clearer and more professional. Preserve any URLs or links exactly as they appear. Return only the rewritten text:",
    ),
  },
  {
    id: "make-shorter",
    label: "Make Shorter",
    icon: "\u2199\ufe0f",
    isBuiltIn: true,
    prompt: withText(
      "Make the following text more concise while keeping the meaning. Preserve any URLs or links. Return only the shortened text:",
    ),
  },
  {
    id: "make-longer",
    label: "Make Longer",
    icon: "\u2197\ufe0f",
    isBuiltIn: true,
    prompt: withText(
      "Expand the following text with more detail while keeping the same tone. Preserve any URLs or links. Return only the expanded text:",
    ),
  },
  {
    id: "explain",
    label: "Explain",
    icon: "\u{1f4a1}",
    isBuiltIn: true,
    prompt: withText(
      "Explain the meaning of the following text in simple terms:",
    ),
  },
  {
    id: "search",
    label: "Search",
    icon: "\u{1f50d}",
    isBuiltIn: true,
    prompt: SEARCH_PROMPT,
  },
  {
    id: "extract-links",
    label: "Embed Links",
    icon: "\u{1f517}",
    isBuiltIn: true,
    prompt: EXTRACT_LINKS_PROMPT,
  },
];
