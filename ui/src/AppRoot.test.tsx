import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import AppRoot from "./AppRoot";
import { installFakeShell } from "./test/fakeShell";

vi.mock("./floating/FloatingPopup", () => ({
  default: () => <div>floating popup</div>,
}));
vi.mock("./settings/SettingsPage", () => ({
  default: () => <div>settings page</div>,
}));

describe("AppRoot", () => {
  afterEach(() => {
    document.body.classList.remove("floating-mode");
    document.documentElement.classList.remove("floating-mode");
    window.location.hash = "";
  });

  it.each([
    ["#floating", "floating popup", true],
    ["#settings", "settings page", false],
    ["", "settings page", false],
    ["#Floating", "settings page", false],
    ["#floatingx", "settings page", false],
  ])("fragment %j shows the %s", async (hash, shown, floatingMode) => {
    installFakeShell();
    window.location.hash = hash;
    render(<AppRoot />);
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(document.body.classList.contains("floating-mode")).toBe(
      floatingMode,
    );
    expect(document.documentElement.classList.contains("floating-mode")).toBe(
      floatingMode,
    );
  });

  it("decides once per page load", async () => {
    window.location.hash = "#floating";
    const { rerender } = render(<AppRoot />);
    await screen.findByText("floating popup");
    window.location.hash = "#settings";
    rerender(<AppRoot />);
    expect(screen.getByText("floating popup")).toBeInTheDocument();
  });
});
