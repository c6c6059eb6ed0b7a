import { useId, useState } from "react";
import type { CustomSearchEngine } from "../types";
import { defaultSearchTemplate } from "./deployment";
import {
  exampleTemplates,
  newSearchEngine,
  testSearchEngine,
} from "./searchEngines";
import { useRevealOnChange } from "./useRevealOnChange";

interface Props {
  engines: CustomSearchEngine[];
  onChange: (engines: CustomSearchEngine[]) => void;
}

interface Draft {
  name: string;
  url: string;
}

const emptyDraft: Draft = { name: "", url: "" };

const textField =
  "w-full rounded-lg border border-gray-200 bg-white px-3 py-2 text-sm text-gray-900";
const urlFieldProps = {
  type: "url",
  autoCapitalize: "off",
  autoCorrect: "off",
  spellCheck: false,
  className: textField + " font-mono",
} as const;
const smallButton =
  "rounded-md border border-gray-200 bg-white px-2 py-1 text-xs text-gray-700 hover:bg-gray-100 disabled:opacity-50";

export default function SearchEnginesEditor({ engines, onChange }: Props) {
  const [newEngine, setNewEngine] = useState<Draft>(emptyDraft);
  const [addFormOpen, setAddFormOpen] = useState(false);
  const [editingEngineId, setEditingEngineId] = useState<string | null>(null);
  const [editDraft, setEditDraft] = useState<Draft>(emptyDraft);
  const { box, field } = useRevealOnChange<HTMLDivElement, HTMLInputElement>(
    editingEngineId,
  );
  const ids = useId();

  const addEngine = () => {
    if (!newEngine.name || !newEngine.url) return;
    onChange([...engines, newSearchEngine(newEngine.name, newEngine.url)]);
    setNewEngine(emptyDraft);
    setAddFormOpen(false);
  };
  const startEditing = (id: string) => {
    const engine = engines.find((e) => e.id === id);
    if (!engine) return;
    setEditingEngineId(engine.id);
    setEditDraft({ name: engine.name, url: engine.url });
  };
  const stopEditing = () => {
    setEditingEngineId(null);
    setEditDraft(emptyDraft);
  };
  const saveEdit = () => {
    if (!editDraft.name || !editDraft.url) return;
    onChange(
      engines.map((e) =>
        e.id === editingEngineId
          ? { ...e, name: editDraft.name, url: editDraft.url }
          : e,
      ),
    );
    stopEditing();
  };

  return (
    <section className="rounded-xl border border-gray-200 bg-white p-5 shadow-sm">
      <div className="mb-4 flex items-start justify-between gap-3">
        <div>
          <h2 className="text-base font-semibold text-gray-900">
            Custom Search Engines
          </h2>
          <p className="mt-1 text-sm text-gray-500">
            Add custom search engines for the Search &amp; Link action. Use{" "}
            <code className="rounded bg-gray-100 px-1 font-mono text-xs text-gray-700">
              {"{{query}}"}
            </code>{" "}
            as placeholder for search text.
          </p>
        </div>
        <button
          type="button"
          onClick={() => setAddFormOpen((open) => !open)}
          className="shrink-0 rounded-lg bg-linear-to-r from-violet-600 to-purple-600 px-4 py-2 text-sm font-medium text-white shadow-sm"
        >
          {addFormOpen ? "Cancel" : "+ Add Engine"}
        </button>
      </div>

      {addFormOpen && (
        <div className="mb-4 space-y-3 rounded-lg border border-gray-200 bg-gray-50 p-4">
          <div>
            <label
              htmlFor={`${ids}-name`}
              className="mb-1 block text-sm font-medium text-gray-700"
            >
              Engine Name
            </label>
            <input
              id={`${ids}-name`}
              type="text"
              value={newEngine.name}
              onChange={(e) =>
                setNewEngine({ ...newEngine, name: e.target.value })
              }
              placeholder="e.g., Google, DuckDuckGo, Wikipedia"
              className={textField}
            />
          </div>
          <div>
            <label
              htmlFor={`${ids}-url`}
              className="mb-1 block text-sm font-medium text-gray-700"
            >
              Search URL Template
            </label>
            <input
              id={`${ids}-url`}
              {...urlFieldProps}
              value={newEngine.url}
              onChange={(e) =>
                setNewEngine({ ...newEngine, url: e.target.value })
              }
              placeholder={defaultSearchTemplate}
            />
            <p className="mt-1 text-xs text-gray-500">
              {
                "Use {{query}} where the search term should be inserted. Protocol (https://) is optional - it will be added automatically if missing."
              }
            </p>
          </div>
          <div className="flex gap-2">
            <button
              type="button"
              disabled={!newEngine.name || !newEngine.url}
              onClick={addEngine}
              className="rounded-lg bg-violet-600 px-4 py-2 text-sm font-medium text-white hover:bg-violet-700 disabled:opacity-50"
            >
              Add Search Engine
            </button>
            <button
              type="button"
              title="Test this URL before adding"
              disabled={!newEngine.url}
              onClick={() =>
                void testSearchEngine({
                  id: "temp",
                  name: newEngine.name || "New Engine",
                  url: newEngine.url,
                  enabled: true,
                })
              }
              className="rounded-lg border border-gray-200 bg-white px-4 py-2 text-sm text-gray-700 hover:bg-gray-100 disabled:opacity-50"
            >
              🧪 Test
            </button>
          </div>
        </div>
      )}

      {engines.length > 0 ? (
        <ul className="space-y-2">
          {engines.map((engine, i) =>
            engine.id === editingEngineId ? (
              <li key={`${engine.id}-${i}`}>
                <div
                  ref={box}
                  className="space-y-2 rounded-lg border border-violet-300 bg-violet-50 p-3"
                >
                  <input
                    ref={field}
                    type="text"
                    aria-label="Engine Name"
                    value={editDraft.name}
                    onChange={(e) =>
                      setEditDraft({ ...editDraft, name: e.target.value })
                    }
                    placeholder="Engine Name"
                    className={textField}
                  />
                  <input
                    {...urlFieldProps}
                    aria-label="URL Template"
                    value={editDraft.url}
                    onChange={(e) =>
                      setEditDraft({ ...editDraft, url: e.target.value })
                    }
                    placeholder="URL Template"
                  />
                  <div className="flex gap-2">
                    <button
                      type="button"
                      disabled={!editDraft.name || !editDraft.url}
                      onClick={saveEdit}
                      className="rounded-md bg-violet-600 px-3 py-1 text-xs font-medium text-white hover:bg-violet-700 disabled:opacity-50"
                    >
                      Save
                    </button>
                    <button
                      type="button"
                      onClick={stopEditing}
                      className={smallButton}
                    >
                      Cancel
                    </button>
                  </div>
                </div>
              </li>
            ) : (
              <li
                key={`${engine.id}-${i}`}
                className="flex items-center gap-3 rounded-lg border border-gray-200 px-3 py-2 hover:bg-gray-50"
              >
                <input
                  type="checkbox"
                  aria-label={`Enable ${engine.name}`}
                  checked={Boolean(engine.enabled)}
                  onChange={() =>
                    onChange(
                      engines.map((e, j) =>
                        j === i ? { ...e, enabled: !e.enabled } : e,
                      ),
                    )
                  }
                  className="h-4 w-4 accent-violet-600"
                />
                <div className="min-w-0 flex-1">
                  <div className="text-sm font-medium text-gray-900">
                    {engine.name}
                  </div>
                  <div className="truncate font-mono text-xs text-gray-500">
                    {engine.url}
                  </div>
                </div>
                <button
                  type="button"
                  title="Test this search engine"
                  onClick={() => void testSearchEngine(engine)}
                  className={smallButton}
                >
                  🧪 Test
                </button>
                <button
                  type="button"
                  onClick={() => startEditing(engine.id)}
                  className={smallButton}
                >
                  Edit
                </button>
                <button
                  type="button"
                  onClick={() => onChange(engines.filter((_, j) => j !== i))}
                  className="rounded-md border border-gray-200 bg-white px-2 py-1 text-xs text-red-600 hover:bg-red-50"
                >
                  Remove
                </button>
              </li>
            ),
          )}
        </ul>
      ) : (
        <div className="py-6 text-center text-sm text-gray-500">
          <p>No custom search engines added yet.</p>
          <p>Click "Add Engine" to create one.</p>
        </div>
      )}

      <div className="mt-4 rounded-lg border border-blue-200 bg-blue-50 p-3 text-xs text-blue-900">
        <p className="mb-1 font-medium">💡 Example URLs:</p>
        {exampleTemplates.map((e) => (
          <p key={e.name} className="font-mono">
            {`${e.name}: ${e.template}`}
          </p>
        ))}
      </div>
    </section>
  );
}
