import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { installFakeShell, type FakeShell } from "../test/fakeShell";
import DesktopShortcutOffer from "./DesktopShortcutOffer";

const unbound = {
  offered: true,
  desktop: "GNOME",
  bound: false,
  binding: "",
  command: "",
};
const bound = {
  ...unbound,
  bound: true,
  binding: "<Control><Shift>space",
  command: "'/usr/bin/wordlark' --toggle",
};

let shell: FakeShell;

beforeEach(() => {
  shell = installFakeShell();
});

const writes = () =>
  shell.calls.filter((c) => c.command === "set_desktop_shortcut");

describe("DesktopShortcutOffer", () => {
  it.each([
    ["the desktop has no such thing", { offered: false }],
    ["the back end answers null", null],
  ])("shows nothing when %s", async (_, reply) => {
    shell.reply("get_desktop_shortcut", reply);
    const { container } = render(<DesktopShortcutOffer />);
    await waitFor(() =>
      expect(shell.calls.map((c) => c.command)).toContain(
        "get_desktop_shortcut",
      ),
    );
    expect(container).toBeEmptyDOMElement();
  });

  it("writes nothing until the click, then says the shortcut is there", async () => {
    shell
      .reply("get_desktop_shortcut", unbound)
      .reply("set_desktop_shortcut", bound);
    render(<DesktopShortcutOffer />);
    const add = await screen.findByRole("button", {
      name: "Add to GNOME's shortcuts",
    });
    expect(
      screen.getByText(/GNOME gives programs no global key/),
    ).toBeVisible();
    expect(writes()).toEqual([]);
    fireEvent.click(add);
    await screen.findByRole("button", {
      name: "Remove from GNOME's shortcuts",
    });
    expect(writes()).toEqual([
      { command: "set_desktop_shortcut", args: { enabled: true } },
    ]);
    expect(
      screen.getByText(/This hotkey is a GNOME custom shortcut/),
    ).toBeVisible();
  });

  it("removes it on the user's click", async () => {
    shell
      .reply("get_desktop_shortcut", bound)
      .reply("set_desktop_shortcut", unbound);
    render(<DesktopShortcutOffer />);
    fireEvent.click(
      await screen.findByRole("button", {
        name: "Remove from GNOME's shortcuts",
      }),
    );
    await screen.findByRole("button", { name: "Add to GNOME's shortcuts" });
    expect(writes()).toEqual([
      { command: "set_desktop_shortcut", args: { enabled: false } },
    ]);
  });

  it("shows the desktop's refusal", async () => {
    shell.reply("get_desktop_shortcut", unbound).reply("set_desktop_shortcut", {
      ...unbound,
      error: "GNOME's custom shortcut cannot be written",
    });
    render(<DesktopShortcutOffer />);
    fireEvent.click(
      await screen.findByRole("button", { name: "Add to GNOME's shortcuts" }),
    );
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "GNOME's custom shortcut cannot be written",
    );
  });
});
