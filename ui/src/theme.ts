export interface ThemePreset {
  accent: string;
  header: string;
  name: string;
  gradientFrom: string;
  gradientTo: string;
}

export const themePresets: Record<string, ThemePreset> = {
  violet: {
    accent: "#8b5cf6",
    header: "#7c3aed",
    name: "Violet",
    gradientFrom: "#8b5cf6",
    gradientTo: "#7c3aed",
  },
  ocean: {
    accent: "#0ea5e9",
    header: "#0284c7",
    name: "Ocean",
    gradientFrom: "#38bdf8",
    gradientTo: "#0284c7",
  },
  sunset: {
    accent: "#f97316",
    header: "#ea580c",
    name: "Sunset",
    gradientFrom: "#fb923c",
    gradientTo: "#dc2626",
  },
};

export const defaultThemePreset = "violet";

// The preset whose colours are in force: the one both stored colours come
// from, the default while none is stored, or null for colours of one's own.
export function presetInForce(accent: unknown, header: unknown): string | null {
  const text = (v: unknown) => (typeof v === "string" ? v.toLowerCase() : "");
  if (text(accent) === "" && text(header) === "") return defaultThemePreset;
  const found = Object.entries(themePresets).find(
    ([, p]) => p.accent === text(accent) && p.header === text(header),
  );
  return found ? found[0] : null;
}

function channels(colour: string): [number, number, number] {
  const hex = colour.replace("#", "");
  return [
    parseInt(hex.slice(0, 2), 16),
    parseInt(hex.slice(2, 4), 16),
    parseInt(hex.slice(4, 6), 16),
  ];
}

export function adjustColor(colour: string, percent: number): string {
  return (
    "#" +
    channels(colour)
      .map((v) => {
        // Math.round rounds halves upwards, as the colour steps expect.
        const c = Math.min(
          255,
          Math.max(0, Math.round(v * (1 + percent / 100))),
        );
        return c.toString(16).padStart(2, "0");
      })
      .join("")
  );
}

export function hexToRgba(colour: string, alpha: number): string {
  const [r, g, b] = channels(colour);
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

// WCAG relative luminance of a #rrggbb colour.
function luminance(colour: string): number {
  const [r, g, b] = channels(colour).map((v) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// WCAG contrast ratio of two #rrggbb colours, from 1 to 21.
export function contrastRatio(a: string, b: string): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The colour itself when it reaches `ratio` against `other` (WCAG contrast),
// else the colour stepped away from it by 5 % at a time until it does:
// darkened against a light colour, lightened against a dark one.
export function standingOut(
  colour: string,
  other: string,
  ratio: number,
): string {
  const step = luminance(other) > 0.18 ? -5 : 5;
  let c = colour.toLowerCase();
  for (let i = 0; i < 60 && contrastRatio(c, other) < ratio; i++)
    c = adjustColor(c, step);
  return c;
}

// The colour itself when white text on it reaches 4.5:1 (WCAG AA), else the
// colour darkened in steps of 5 % until it does.
export function behindWhiteText(colour: string): string {
  return standingOut(colour, "#ffffff", 4.5);
}
