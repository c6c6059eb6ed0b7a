export const PREVIEW_LENGTH = 100;

export function previewText(text: string): string {
  return text.length > PREVIEW_LENGTH
    ? `${text.slice(0, PREVIEW_LENGTH)}...`
    : text;
}

export function hasLinks(text: string): boolean {
  return /https?:\/\/\S/.test(text);
}

export function textStats(text: string): {
  words: number;
  chars: number;
  lines: number;
} {
  return {
    words: text.split(/\s+/).filter((w) => w !== "").length,
    chars: text.length,
    lines: text.split("\n").length,
  };
}
