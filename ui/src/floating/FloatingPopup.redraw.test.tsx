import {
  act,
  fireEvent,
  render,
  screen,
  waitFor,
} from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, installFakeShell } from "../test/fakeShell";
import { defaultSettings } from "../test/settings";
import FloatingPopup from "./FloatingPopup";

const cardRenders = vi.hoisted(() => ({ count: 0 }));

vi.mock("./ActionCard", async (importOriginal) => {
  const original = await importOriginal<typeof import("./ActionCard")>();
  return {
    ...original,
    default: (props: Parameters<typeof original.default>[0]) => {
      cardRenders.count++;
      return original.default(props);
    },
  };
});

describe("FloatingPopup redraws", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = installFakeShell();
    vi.spyOn(console, "log").mockImplementation(() => undefined);
  });

  it("leaves the grid alone when state it does not take changes", async () => {
    shell.reply("get_settings", defaultSettings());
    render(<FloatingPopup />);
    await waitFor(() => expect(shell.listenerCount("show-floating")).toBe(1));
    await act(async () => shell.emit("show-floating", "text"));
    await waitFor(() =>
      expect(screen.getByText("Rewrite")).toBeInTheDocument(),
    );
    await act(async () => undefined);
    const before = cardRenders.count;
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    expect(cardRenders.count).toBe(before);
    fireEvent.click(
      screen.getByRole("button", { name: /One-time Custom Prompt/ }),
    );
    fireEvent.change(
      screen.getByPlaceholderText(/Enter your custom prompt here/),
      {
        target: { value: "x" },
      },
    );
    expect(cardRenders.count).toBeGreaterThan(before);
  });
});
