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
