import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import type { HotkeyRoad } from "../types";
import DesktopShortcutOffer from "./DesktopShortcutOffer";
import SectionCard from "./SectionCard";
import {
  displayHotkey,
  hotkeyPresets,
  isPresetHotkey,
  recordKeyPress,
} from "./hotkey";

interface Props {
  hotkey: string;
  road?: HotkeyRoad;
  onChange: (hotkey: string) => void;
}

export const roadNotes: Record<HotkeyRoad, string> = {
  keyGrab: "Select text anywhere, then press this shortcut to open Wordlark.",
  portal:
    "Your desktop runs this shortcut for Wordlark through its global shortcuts: it may ask you to allow it, and you can change its keys in the desktop's own shortcut settings.",
  desktopShortcut:
    "This desktop gives programs no global key, so this shortcut is not used. In the desktop's own shortcut settings, bind a key to the command: wordlark --toggle",
};

const shakeKeyframes = `@keyframes shake {
  0%, 100% { transform: translateX(0); }
  10%, 30%, 50%, 70%, 90% { transform: translateX(-4px); }
  20%, 40%, 60%, 80% { transform: translateX(4px); }
}`;

export default function HotkeyEditor({
  hotkey,
  road = "keyGrab",
  onChange,
}: Props) {
  const [customMode, setCustomMode] = useState(() => !isPresetHotkey(hotkey));
  const [recording, setRecording] = useState(false);
  const [notice, setNotice] = useState("");
  const [shaking, setShaking] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (recording) box.current?.focus();
  }, [recording]);

  useEffect(() => {
    if (!notice) return;
    const id = setTimeout(() => setNotice(""), 3000);
    return () => clearTimeout(id);
  }, [notice]);

  useEffect(() => {
    if (!shaking) return;
    const id = setTimeout(() => setShaking(false), 500);
    return () => clearTimeout(id);
  }, [shaking]);

  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (!recording) return;
    e.preventDefault();
    const outcome = recordKeyPress(e);
    if (outcome.kind === "modifier-only") return;
    if (outcome.kind === "refused") {
      setNotice(outcome.notice);
      setShaking(true);
      return;
    }
    setNotice(outcome.notice);
    onChange(outcome.hotkey);
    setRecording(false);
  };

  return (
    <SectionCard title="Global Hotkey">
      {customMode ? (
        <div className="space-y-2">
          <style>{shakeKeyframes}</style>
          <div
            ref={box}
            role="button"
            tabIndex={0}
            onClick={() => {
              setRecording(true);
              setNotice("");
            }}
            onKeyDown={onKeyDown}
            style={shaking ? { animation: "shake 0.5s" } : undefined}
            className={
              "w-full cursor-pointer rounded-lg border-2 px-4 py-3 text-center font-mono text-sm outline-none " +
              (recording
                ? "border-violet-500 bg-violet-50 text-violet-700 shadow-[0_0_12px_rgba(139,92,246,0.45)]"
                : "border-gray-200 bg-white text-gray-900")
            }
          >
            {recording
              ? "⌨️ Press your desired key combination..."
              : displayHotkey(hotkey)}
          </div>
          {notice && (
            <p
              role="alert"
              className="rounded-md border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-600"
            >
              {notice}
            </p>
          )}
          <button
            type="button"
            onClick={() => {
              setCustomMode(false);
              setRecording(false);
              setNotice("");
            }}
            className="rounded-md border border-gray-200 px-2 py-1 text-xs text-gray-600 hover:bg-gray-100"
          >
            Use preset instead
          </button>
        </div>
      ) : (
        <div className="space-y-2">
          <select
            aria-label="Hotkey preset"
            value={hotkey}
            onChange={(e) => onChange(e.target.value)}
            className="w-full rounded-lg border border-gray-200 bg-white px-3 py-2 text-sm text-gray-900"
          >
            {hotkeyPresets.map((p) => (
              <option key={p.value} value={p.value}>
                {p.label}
              </option>
            ))}
          </select>
          <button
            type="button"
            onClick={() => setCustomMode(true)}
            className="text-sm text-violet-600 underline hover:text-violet-700"
          >
            Or record a custom hotkey...
          </button>
        </div>
      )}
      <DesktopShortcutOffer>
        <p className="mt-2 text-sm text-gray-500" data-hotkey-road={road}>
          {roadNotes[road]}
        </p>
      </DesktopShortcutOffer>
    </SectionCard>
  );
}
