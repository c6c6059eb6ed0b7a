import { useEffect, useId, useRef, useState } from "react";
import type { CustomPrompt } from "../types";
import {
  commitPrompt,
  defaultPromptIcon,
  isDraftComplete,
  newPromptId,
  promptIcons,
  swapItems,
} from "./prompts";
import { useRevealOnChange } from "./useRevealOnChange";

interface Props {
  prompts: CustomPrompt[];
  onChange: (prompts: CustomPrompt[]) => void;
  // Counts the times the tab was opened to add a prompt; each scrolls the
  // editor into view.
  revealed?: number;
}

const gradientButton =
  "rounded-lg bg-linear-to-r from-violet-600 to-purple-600 px-4 py-2 text-sm font-medium text-white shadow-sm hover:from-violet-700 hover:to-purple-700";

export default function CustomPromptsEditor({
  prompts,
  onChange,
  revealed = 0,
}: Props) {
  const [editingId, setEditingId] = useState<string | null>(null);
  const [draftLabel, setDraftLabel] = useState("");
  const [draftPrompt, setDraftPrompt] = useState("");
  const [draftIcon, setDraftIcon] = useState(defaultPromptIcon);
  const [iconPickerOpen, setIconPickerOpen] = useState(false);
  const { box, field } = useRevealOnChange<HTMLDivElement, HTMLInputElement>(
    editingId,
  );
  const ids = useId();
  const card = useRef<HTMLElement>(null);
  useEffect(() => {
    if (revealed > 0) card.current?.scrollIntoView({ block: "start" });
  }, [revealed]);

  const startEditing = (id: string, label = "", prompt = "", icon = "") => {
    setEditingId(id);
    setDraftLabel(label);
    setDraftPrompt(prompt);
    setDraftIcon(icon || defaultPromptIcon);
  };
  const closeEditor = () => {
    setEditingId(null);
    setIconPickerOpen(false);
  };
  const complete = isDraftComplete({ label: draftLabel, prompt: draftPrompt });
  const commit = () => {
    if (editingId === null || !complete) return;
    onChange(
      commitPrompt(prompts, {
        id: editingId,
        label: draftLabel,
        prompt: draftPrompt,
        icon: draftIcon,
      }),
    );
    closeEditor();
  };
  const isUpdate = prompts.some((p) => p.id === editingId);

  return (
    <section
      ref={card}
      className="rounded-xl border border-gray-200 bg-white p-5 shadow-sm"
    >
      <div className="mb-4 flex items-start justify-between gap-3">
        <div>
          <h2 className="text-base font-semibold text-gray-900">
            Custom Prompts
          </h2>
          <p className="mt-1 text-sm text-gray-500">
            {"Use {{text}} as a placeholder for the selected text."}
          </p>
        </div>
        <button
          type="button"
          className={gradientButton + " shrink-0"}
          onClick={() => startEditing(newPromptId())}
        >
          + Add Prompt
        </button>
      </div>

      {editingId !== null && (
        <div
          ref={box}
          className="mb-4 space-y-3 rounded-lg border border-violet-300 bg-violet-50 p-4"
        >
          <div>
            <span className="mb-1 block text-sm font-medium text-gray-700">
              Icon
            </span>
            <div className="flex items-center gap-3">
              <button
                type="button"
                aria-label={`Icon ${draftIcon}`}
                aria-expanded={iconPickerOpen}
                onClick={() => setIconPickerOpen((open) => !open)}
                className="flex h-12 w-12 items-center justify-center rounded-lg border border-gray-200 bg-white text-2xl hover:border-gray-300"
              >
                {draftIcon}
              </button>
              <span className="text-xs text-gray-600">Click to change</span>
            </div>
            {iconPickerOpen && (
              <div
                role="listbox"
                aria-label="Icons"
                className="mt-2 grid grid-cols-10 gap-1 rounded-lg border border-gray-200 bg-white p-2"
              >
                {promptIcons.map((icon) => (
                  <button
                    key={icon}
                    type="button"
                    role="option"
                    aria-selected={icon === draftIcon}
                    onClick={() => {
                      setDraftIcon(icon);
                      setIconPickerOpen(false);
                    }}
                    className={
                      "flex h-8 w-8 items-center justify-center rounded-md text-lg " +
                      (icon === draftIcon
                        ? "bg-violet-100 ring-2 ring-violet-500"
                        : "hover:bg-gray-100")
                    }
                  >
                    {icon}
                  </button>
                ))}
              </div>
            )}
          </div>
          <div>
            <label
              htmlFor={`${ids}-label`}
              className="mb-1 block text-sm font-medium text-gray-700"
            >
              Label
            </label>
            <input
              ref={field}
              id={`${ids}-label`}
              type="text"
              value={draftLabel}
              onChange={(e) => setDraftLabel(e.target.value)}
              placeholder="e.g., Explain Meaning"
              className="w-full rounded-lg border border-gray-200 bg-white px-3 py-2 text-sm text-gray-900"
            />
          </div>
          <div>
            <label
              htmlFor={`${ids}-prompt`}
              className="mb-1 block text-sm font-medium text-gray-700"
            >
              Prompt Template
            </label>
            <textarea
              id={`${ids}-prompt`}
              rows={3}
              value={draftPrompt}
              onChange={(e) => setDraftPrompt(e.target.value)}
              placeholder="e.g., Explain the meaning of the following word or phrase in simple terms: {{text}}"
              className="w-full resize-none rounded-lg border border-gray-200 bg-white px-3 py-2 text-sm text-gray-900"
            />
          </div>
          <div className="flex justify-between gap-2">
            <button
              type="button"
              onClick={closeEditor}
              className="rounded-lg border border-gray-200 bg-white px-4 py-2 text-sm text-gray-700 hover:bg-gray-50"
            >
              Cancel
            </button>
            <button
              type="button"
              disabled={!complete}
              onClick={commit}
              className={gradientButton + " disabled:opacity-50"}
            >
              {isUpdate ? "Update" : "Add"}
            </button>
          </div>
        </div>
      )}

      {prompts.length === 0 && editingId === null && (
        <p className="py-6 text-center text-sm text-gray-500">
          No custom prompts yet. Click "+ Add Prompt" to create one.
        </p>
      )}

      <ul className="space-y-2">
        {prompts.map((p, i) => (
          <li
            key={`${p.id}-${i}`}
            className={
              "group flex items-center gap-3 rounded-lg border border-gray-200 px-3 py-2 hover:bg-gray-50" +
              (p.enabled ? "" : " opacity-50")
            }
          >
            <div className="flex flex-col">
              <button
                type="button"
                disabled={i === 0}
                onClick={() => onChange(swapItems(prompts, i - 1, i))}
                className="text-xs leading-none text-gray-400 hover:text-gray-700 disabled:opacity-30"
              >
                ▲
              </button>
              <button
                type="button"
                disabled={i === prompts.length - 1}
                onClick={() => onChange(swapItems(prompts, i, i + 1))}
                className="text-xs leading-none text-gray-400 hover:text-gray-700 disabled:opacity-30"
              >
                ▼
              </button>
            </div>
            <span className="text-xl">{p.icon || defaultPromptIcon}</span>
            <div className="min-w-0 flex-1">
              <div className="text-sm font-medium text-gray-900">{p.label}</div>
              <div className="truncate text-xs text-gray-500">{p.prompt}</div>
            </div>
            <div className="flex items-center gap-1 opacity-0 group-focus-within:opacity-100 group-hover:opacity-100">
              <button
                type="button"
                onClick={() =>
                  onChange(
                    prompts.map((q, j) =>
                      j === i ? { ...q, enabled: !q.enabled } : q,
                    ),
                  )
                }
                className={
                  "rounded-md px-2 py-1 text-xs font-medium " +
                  (p.enabled
                    ? "bg-green-100 text-green-700"
                    : "bg-gray-100 text-gray-600")
                }
              >
                {p.enabled ? "On" : "Off"}
              </button>
              <button
                type="button"
                onClick={() => startEditing(p.id, p.label, p.prompt, p.icon)}
                className="rounded-md px-2 py-1 text-xs text-violet-600 hover:bg-violet-50"
              >
                Edit
              </button>
              <button
                type="button"
                onClick={() => onChange(prompts.filter((_, j) => j !== i))}
                className="rounded-md px-2 py-1 text-xs text-red-600 hover:bg-red-50"
              >
                Delete
              </button>
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
