import { EditorView } from "@codemirror/view";
import { act, screen } from "@testing-library/react";

// The result box is an editor, not a textarea: these read and replace its text
// the way the user's typing would.
const PLACEHOLDER = "AI result will appear here...";

function editorOf(box: HTMLElement): EditorView {
  const view = EditorView.findFromDOM(box);
  if (!view) throw new Error("no editor around the result box");
  return view;
}

export function resultBox(): HTMLElement {
  return screen.getByPlaceholderText(PLACEHOLDER);
}

export function resultText(box: HTMLElement = resultBox()): string {
  return editorOf(box).state.doc.toString();
}

export function typeResult(text: string, box: HTMLElement = resultBox()) {
  const view = editorOf(box);
  act(() => {
    view.dispatch({
      changes: { from: 0, to: view.state.doc.length, insert: text },
      userEvent: "input.type",
    });
  });
}
