import { useEffect, useState, type ReactNode } from "react";
import { api } from "../bridge";
import type { DesktopShortcutState } from "../types";

// Where the desktop gives programs no global key, the hotkey can be a custom
// shortcut of the desktop's own that runs `wordlark --toggle`. Only the
// user's click writes it into the desktop's settings. Where the desktop offers
// no such thing, `children` (what the hotkey's road says) stand in its place.
export default function DesktopShortcutOffer({
  children,
}: {
  children?: ReactNode;
}) {
  const [state, setState] = useState<DesktopShortcutState | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    api()
      .getDesktopShortcut()
      .then((reply) => live && setState(reply ?? null))
      .catch(() => live && setState(null));
    return () => {
      live = false;
    };
  }, []);

  if (!state?.offered) return <>{children}</>;
  const desktop = state.desktop ?? "the desktop";

  const change = (enabled: boolean) => {
    setBusy(true);
    api()
      .setDesktopShortcut(enabled)
      .then((reply) => reply && setState(reply))
      .catch((err) => setState({ ...state, error: String(err) }))
      .finally(() => setBusy(false));
  };

  return (
    <div className="mt-3 space-y-2 rounded-lg border border-gray-200 bg-gray-50 px-3 py-2 text-sm text-gray-700">
      {state.bound ? (
        <p>
          This hotkey is a {desktop} custom shortcut running{" "}
          <code>wordlark --toggle</code> (Settings → Keyboard → Custom
          Shortcuts); a changed hotkey changes it there too.
        </p>
      ) : (
        <p>
          {desktop} gives programs no global key. Wordlark can add this hotkey
          to {desktop}'s keyboard shortcuts as a custom shortcut running{" "}
          <code>wordlark --toggle</code>.
        </p>
      )}
      {state.error && (
        <p
          role="alert"
          className="rounded-md border border-red-200 bg-red-50 px-3 py-2 text-red-600"
        >
          {state.error}
        </p>
      )}
      <button
        type="button"
        disabled={busy}
        onClick={() => change(!state.bound)}
        className="rounded-md border border-gray-300 bg-white px-2 py-1 text-xs text-gray-700 hover:bg-gray-100 disabled:opacity-50"
      >
        {state.bound
          ? `Remove from ${desktop}'s shortcuts`
          : `Add to ${desktop}'s shortcuts`}
      </button>
    </div>
  );
}
