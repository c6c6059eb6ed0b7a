import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { CustomPrompt } from "../types";
import ActionGrid from "./ActionGrid";
import { builtInActions } from "./builtInActions";

const customs: CustomPrompt[] = [
  {
    id: "c-tone",
    label: "Friendly Tone",
    prompt: "Friendly {{text}}",
    icon: "😊",
    enabled: true,
  },
  {
    id: "c-link",
    label: "Link Checker",
    prompt: "Links {{text}}",
    icon: "",
    enabled: true,
  },
];

function renderGrid(
  favoriteActions: string[] = [],
  props: Record<string, unknown> = {},
) {
  const onAction = vi.fn();
  const onToggleFavorite = vi.fn();
  const grid = (favorites: string[]) => (
    <ActionGrid
      builtInActions={builtInActions}
      customPrompts={customs}
      onAction={onAction}
      favoriteActions={favorites}
      onToggleFavorite={onToggleFavorite}
      {...props}
    />
  );
  const utils = render(grid(favoriteActions));
  return { ...utils, grid, onAction, onToggleFavorite };
}

const labels = (testId: string) =>
  Array.from(
    screen.queryByTestId(testId)?.querySelectorAll("[data-action-id]") ?? [],
    (b) => b.querySelectorAll("span")[1].textContent,
  );

const filter = (value: string) =>
  fireEvent.change(screen.getByPlaceholderText("Search actions..."), {
    target: { value },
  });
const toggle = () => screen.getByTestId("favorites-toggle");

describe("ActionGrid", () => {
  it.each([
    [
      [],
      [
        "Fix Grammar",
        "Rewrite",
        "Make Shorter",
        "Make Longer",
        "Explain",
        "Search",
        "Embed Links",
      ],
    ],
    [
      ["explain", "rewrite"],
      [
        "Rewrite",
        "Explain",
        "Fix Grammar",
        "Make Shorter",
        "Make Longer",
        "Search",
        "Embed Links",
      ],
    ],
    [
      ["extract-links", "c-link"],
      [
        "Embed Links",
        "Fix Grammar",
        "Rewrite",
        "Make Shorter",
        "Make Longer",
        "Explain",
        "Search",
      ],
    ],
  ])("with favourites %j orders the built-ins %j", (favs, order) => {
    renderGrid(favs);
    expect(labels("builtin-cards")).toEqual(order);
    expect(labels("custom-cards")).toEqual(
      favs.includes("c-link")
        ? ["Link Checker", "Friendly Tone"]
        : ["Friendly Tone", "Link Checker"],
    );
  });

  it.each([
    ["LINK", ["Embed Links"], ["Link Checker"], null],
    ["make", ["Make Shorter", "Make Longer"], [], null],
    ["tone", [], ["Friendly Tone"], null],
    ["zzz", [], [], 'No actions found for "zzz"'],
  ])("the filter %j keeps %j and %j", (text, builtIns, custom, line) => {
    renderGrid();
    filter(text);
    expect(labels("builtin-cards")).toEqual(builtIns);
    expect(labels("custom-cards")).toEqual(custom);
    expect(screen.queryByText("Custom Prompts") !== null).toBe(
      custom.length > 0,
    );
    if (line) expect(screen.getByText(line)).toBeInTheDocument();
  });

  it("the ✕ empties the filter", () => {
    renderGrid();
    expect(screen.queryByRole("button", { name: "Clear filter" })).toBeNull();
    filter("rew");
    fireEvent.click(screen.getByRole("button", { name: "Clear filter" }));
    expect(screen.getByPlaceholderText("Search actions...")).toHaveValue("");
    expect(labels("builtin-cards")).toHaveLength(7);
  });

  it("the favourites toggle is disabled without favourites", () => {
    renderGrid();
    expect(toggle()).toBeDisabled();
    expect(toggle()).toHaveAttribute("title", "No favorites yet");
    expect(toggle()).toHaveTextContent("☆");
  });

  it("shows only favourites while the toggle is on", () => {
    renderGrid(["make-longer", "c-tone"]);
    expect(toggle()).toHaveAttribute("title", "Show favorites only");
    fireEvent.click(toggle());
    expect(toggle()).toHaveTextContent("★");
    expect(toggle()).toHaveAttribute("title", "Show all");
    expect(labels("builtin-cards")).toEqual(["Make Longer"]);
    expect(labels("custom-cards")).toEqual(["Friendly Tone"]);
  });

  it("favourites matching no offered action enable the toggle and show the empty line", () => {
    renderGrid(["deleted-prompt"]);
    expect(toggle()).toBeEnabled();
    fireEvent.click(toggle());
    expect(screen.getByText("No favorite actions yet")).toBeInTheDocument();
  });

  it("removing the last favourite while filtering brings the lists back, toggle still ★", () => {
    const { rerender, grid } = renderGrid(["explain"]);
    fireEvent.click(toggle());
    expect(labels("builtin-cards")).toEqual(["Explain"]);
    rerender(grid([]));
    expect(labels("builtin-cards")).toHaveLength(7);
    expect(toggle()).toBeDisabled();
    expect(toggle()).toHaveTextContent("★");
    rerender(grid(["rewrite"]));
    expect(labels("builtin-cards")).toEqual(["Rewrite"]);
  });

  it("with no actions at all says so", () => {
    render(
      <ActionGrid
        builtInActions={[]}
        customPrompts={[]}
        onAction={vi.fn()}
        favoriteActions={[]}
        onToggleFavorite={vi.fn()}
      />,
    );
    expect(screen.getByText("No actions available")).toBeInTheDocument();
  });

  it("a card runs its prompt; its star only toggles the favourite", () => {
    const { onAction, onToggleFavorite } = renderGrid(["rewrite"]);
    const rewrite = screen.getByText("Rewrite").closest("button")!;
    fireEvent.click(rewrite);
    expect(onAction).toHaveBeenCalledWith(builtInActions[1].prompt);
    const star = rewrite.parentElement!.querySelector("[title]")!;
    expect(star).toHaveAttribute("title", "Remove from favorites");
    expect(star).toHaveTextContent("★");
    fireEvent.click(star);
    expect(onToggleFavorite).toHaveBeenCalledWith("rewrite");
    expect(onAction).toHaveBeenCalledTimes(1);
    const other = screen.getByText("Explain").closest("button")!.parentElement!;
    expect(other.querySelector("[title]")).toHaveAttribute(
      "title",
      "Add to favorites",
    );
  });

  it("an empty icon shows ✨", () => {
    renderGrid();
    const card = screen.getByText("Link Checker").closest("button")!;
    expect(card.querySelector("span")).toHaveTextContent("✨");
  });

  it.each([
    [
      false,
      "rgba(139, 92, 246, 0.1)",
      "rgb(243, 244, 246)",
      "rgba(139, 92, 246, 0.3)",
      "rgba(139, 92, 246, 0.04)",
      "rgb(255, 255, 255)",
    ],
    [
      true,
      "rgba(139, 92, 246, 0.18)",
      "rgb(55, 65, 81)",
      "rgba(139, 92, 246, 0.5)",
      "rgba(139, 92, 246, 0.08)",
      "rgba(31, 41, 55, 0.8)",
    ],
  ])(
    "with an accent colour (dark %s) colours badge and border on hover",
    (isDark, badge, rest, hover, hoverBg, leaveBg) => {
      renderGrid([], { customThemeColor: "#8b5cf6", isDark });
      const button = screen.getByText("Explain").closest("button")!;
      const badgeEl = button.querySelector("span")!;
      expect(badgeEl.style.backgroundColor).toBe(badge);
      expect(badgeEl.style.color).toBe("rgb(139, 92, 246)");
      expect(button.style.borderColor).toBe(rest);
      fireEvent.mouseEnter(button.parentElement!);
      expect(button.style.borderColor).toBe(hover);
      expect(button.style.backgroundColor).toBe(hoverBg);
      fireEvent.mouseLeave(button.parentElement!);
      expect(button.style.borderColor).toBe(rest);
      expect(button.style.backgroundColor).toBe(leaveBg);
    },
  );
});
