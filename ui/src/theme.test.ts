import { describe, expect, it } from "vitest";
import {
  adjustColor,
  behindWhiteText,
  contrastRatio,
  hexToRgba,
  presetInForce,
  themePresets,
} from "./theme";

describe("adjustColor", () => {
  it.each([
    ["#7c3aed", -10, "#7034d5"],
    ["#7c3aed", 10, "#8840ff"],
    ["#7c3aed", -20, "#632ebe"],
    ["#050505", -10, "#050505"],
    ["#ea580c", 10, "#ff610d"],
    ["#7C3AED", 0, "#7c3aed"],
    ["#ffffff", 50, "#ffffff"],
    ["#808080", -100, "#000000"],
    ["#0a0a0a", 5, "#0b0b0b"],
  ])("(%s, %d) gives %s", (colour, percent, expected) => {
    expect(adjustColor(colour, percent)).toBe(expected);
  });
});

describe("hexToRgba", () => {
  it.each([
    ["#8b5cf6", 0.5, "rgba(139, 92, 246, 0.5)"],
    ["#8b5cf6", 1, "rgba(139, 92, 246, 1)"],
    ["#0ea5e9", 0.18, "rgba(14, 165, 233, 0.18)"],
    ["#000000", 0, "rgba(0, 0, 0, 0)"],
  ])("(%s, %d) gives %s", (colour, alpha, expected) => {
    expect(hexToRgba(colour, alpha)).toBe(expected);
  });
});

describe("themePresets", () => {
  it("lists violet, ocean and sunset in order", () => {
    expect(Object.keys(themePresets)).toEqual(["violet", "ocean", "sunset"]);
    expect(themePresets.sunset).toEqual({
      accent: "#f97316",
      header: "#ea580c",
      name: "Sunset",
      gradientFrom: "#fb923c",
      gradientTo: "#dc2626",
    });
  });
});

describe("presetInForce", () => {
  it.each([
    ["", "", "violet"],
    [undefined, undefined, "violet"],
    ["#8b5cf6", "#7c3aed", "violet"],
    ["#0ea5e9", "#0284c7", "ocean"],
    ["#0EA5E9", "#0284C7", "ocean"],
    ["#f97316", "#ea580c", "sunset"],
    ["#f97316", "", null],
    ["#0ea5e9", "#7c3aed", null],
    ["#123456", "#654321", null],
  ])("accent %j and header %j are %j", (accent, header, preset) => {
    expect(presetInForce(accent, header)).toBe(preset);
  });
});

describe("contrastRatio and behindWhiteText", () => {
  it.each([
    ["#ffffff", "#000000", 21],
    ["#000000", "#ffffff", 21],
    ["#6b7280", "#ffffff", 4.83],
    ["#9ca3af", "#1f2937", 5.78],
    ["#8b5cf6", "#8b5cf6", 1],
  ])("%s against %s is %s:1", (a, b, ratio) => {
    expect(contrastRatio(a, b)).toBeCloseTo(ratio, 2);
  });

  it("keeps a colour white text reads on and darkens one it does not", () => {
    expect(behindWhiteText("#7C3AED")).toBe("#7c3aed");
    for (const preset of Object.values(themePresets)) {
      const behind = behindWhiteText(preset.header);
      expect(contrastRatio(behind, "#ffffff")).toBeGreaterThanOrEqual(4.5);
      // one step lighter would fall short again, unless nothing was changed
      if (behind !== preset.header)
        expect(contrastRatio(adjustColor(behind, 5), "#ffffff")).toBeLessThan(
          4.5,
        );
    }
  });
});
