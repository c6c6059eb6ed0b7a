import { useId, useState } from "react";
import SectionCard from "./SectionCard";

const providers = [
  { id: "openai", label: "OpenAI" },
  { id: "anthropic", label: "Anthropic" },
];

export const sessionOnlyNotice =
  "Kept for this session only: the system keyring has not stored this key yet. If Wordlark quits before the keyring takes it, you will need to enter it again.";

interface Props {
  defaultProvider: string;
  openaiKey: string;
  anthropicKey: string;
  // The keys that the keyring has not taken.
  sessionOnly: string[];
  onChange: (
    key: "defaultProvider" | "openaiKey" | "anthropicKey",
    value: string,
  ) => void;
}

export default function ApiKeysSection({
  defaultProvider,
  openaiKey,
  anthropicKey,
  sessionOnly,
  onChange,
}: Props) {
  const providerName = useId();
  return (
    <SectionCard
      title="API Keys"
      note="The AI actions use the default provider's key. Keys are kept in the system keyring."
    >
      <div className="space-y-4">
        <fieldset>
          <legend className="mb-1 text-sm font-medium text-gray-700">
            Default Provider
          </legend>
          <div className="flex gap-4">
            {providers.map((p) => (
              <label
                key={p.id}
                className="flex items-center gap-2 text-sm text-gray-700"
              >
                <input
                  type="radio"
                  name={providerName}
                  value={p.id}
                  checked={defaultProvider === p.id}
                  onChange={() => onChange("defaultProvider", p.id)}
                  className="h-4 w-4 accent-violet-600"
                />
                {p.label}
              </label>
            ))}
          </div>
        </fieldset>
        <KeyField
          label="OpenAI API Key"
          placeholder="sk-..."
          value={openaiKey}
          sessionOnly={sessionOnly.includes("openaiKey")}
          onChange={(v) => onChange("openaiKey", v)}
        />
        <KeyField
          label="Anthropic API Key"
          placeholder="sk-ant-..."
          value={anthropicKey}
          sessionOnly={sessionOnly.includes("anthropicKey")}
          onChange={(v) => onChange("anthropicKey", v)}
        />
      </div>
    </SectionCard>
  );
}

function KeyField({
  label,
  placeholder,
  value,
  sessionOnly,
  onChange,
}: {
  label: string;
  placeholder: string;
  value: string;
  sessionOnly: boolean;
  onChange: (value: string) => void;
}) {
  const id = useId();
  const [shown, setShown] = useState(false);
  return (
    <div>
      <label
        htmlFor={id}
        className="mb-1 block text-sm font-medium text-gray-700"
      >
        {label}
      </label>
      <div className="flex gap-2">
        <input
          id={id}
          type={shown ? "text" : "password"}
          value={value}
          placeholder={placeholder}
          autoComplete="off"
          spellCheck={false}
          onChange={(e) => onChange(e.target.value)}
          className="flex-1 rounded-lg border border-gray-300 px-3 py-2 font-mono text-sm"
        />
        <button
          type="button"
          aria-pressed={shown}
          aria-label={(shown ? "Hide " : "Show ") + label}
          onClick={() => setShown((s) => !s)}
          className="rounded-lg border border-gray-300 px-3 py-2 text-sm text-gray-700 hover:bg-gray-50"
        >
          {shown ? "Hide" : "Show"}
        </button>
      </div>
      {sessionOnly && (
        <p role="status" className="mt-1 text-xs text-amber-700">
          {sessionOnlyNotice}
        </p>
      )}
    </div>
  );
}
