import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { EditorState, type Text } from "@codemirror/state";
import { EditorView, keymap, placeholder } from "@codemirror/view";
import { forwardRef, useEffect, useImperativeHandle, useRef } from "react";

export interface ResultBoxHandle {
  text(): string;
}

interface Props {
  initialText: string;
  placeholder: string;
  className?: string;
  // Called on every change of the text, with whether it is now blank.
  onEdit: (blank: boolean) => void;
}

// Blank as String.prototype.trim sees it, read chunk by chunk so that a long
// text is not copied into one string on every key press.
export function isBlankText(doc: Text): boolean {
  for (const chunk of doc) {
    if (/\S/.test(chunk)) return false;
  }
  return true;
}

const look = EditorView.theme({
  "&": { height: "100%" },
  "&.cm-focused": { outline: "none" },
  ".cm-scroller": {
    fontFamily: "inherit",
    lineHeight: "inherit",
    overflow: "auto",
  },
  ".cm-content": { padding: "0.625rem", caretColor: "currentColor" },
  ".cm-line": { padding: "0" },
  ".cm-placeholder": { color: "inherit", opacity: "0.7" },
});

// An editable text box that keeps only the lines on screen in the page, so a
// long result costs what is visible rather than its whole length.
const ResultBox = forwardRef<ResultBoxHandle, Props>(function ResultBox(
  { initialText, placeholder: hint, className, onEdit },
  ref,
) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const onEditRef = useRef(onEdit);
  onEditRef.current = onEdit;

  useImperativeHandle(
    ref,
    () => ({ text: () => view.current?.state.doc.toString() ?? initialText }),
    [initialText],
  );

  useEffect(() => {
    const v = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: initialText,
        extensions: [
          history(),
          keymap.of([...defaultKeymap, ...historyKeymap]),
          EditorView.lineWrapping,
          placeholder(hint),
          EditorView.contentAttributes.of({ placeholder: hint }),
          look,
          EditorView.updateListener.of((u) => {
            if (u.docChanged) onEditRef.current(isBlankText(u.state.doc));
          }),
        ],
      }),
    });
    view.current = v;
    return () => {
      v.destroy();
      view.current = null;
    };
    // The text is read once, when the box is created.
  }, []);

  return <div ref={host} className={className} />;
});

export default ResultBox;
