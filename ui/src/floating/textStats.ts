export const PREVIEW_LENGTH = 100;

export function previewText(text: string): string {
  return text.length > PREVIEW_LENGTH
    ? `${text.slice(0, PREVIEW_LENGTH)}...`
    : text;
}

export function hasLinks(text: string): boolean {
  return /https?:\/\/\S/.test(text);
}

// The characters \s matches.
export function isSpace(c: number): boolean {
  return (
    (c >= 0x09 && c <= 0x0d) ||
    c === 0x20 ||
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}

// Counted in one pass without splitting, so a long selection costs no copies.
export function textStats(text: string): {
  words: number;
  chars: number;
  lines: number;
} {
  let words = 0;
  let lines = 1;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === 0x0a) lines++;
    const space = isSpace(c);
    if (!space && !inWord) words++;
    inWord = !space;
  }
  return { words, chars: text.length, lines };
}
