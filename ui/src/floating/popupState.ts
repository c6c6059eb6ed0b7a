// The popup's state as one value: the view, the capture it shows and what the view shows of it. Every
// capture gets its own number, and the outcome of an action names the capture it was started for, so an
// outcome that comes back after a newer capture cannot touch what the popup shows.

export type PopupView =
  | "empty"
  | "actions"
  | "loading"
  | "result"
  | "search"
  | "error"
  | "history"
  | "palette";

export interface Capture {
  id: number;
  text: string; // trimmed
}

export interface PopupState {
  view: PopupView;
  capture: Capture;
  resultText: string;
  resultHtml: string | undefined;
  errorText: string;
  searchQuery: string;
}

export type PopupEvent =
  // A new text to work on: captured by the hotkey, or typed into the empty view.
  | { type: "captured"; capture: Capture }
  // A showing that brought no text, only an error: the text before stays for "← Back".
  | { type: "shownError"; capture: Capture; errorText: string }
  | { type: "erred"; errorText: string }
  | { type: "searched" }
  | { type: "queryChanged"; query: string }
  | { type: "started"; captureId: number }
  | { type: "finished"; captureId: number; result: string; html?: string }
  | { type: "failed"; captureId: number; errorText: string }
  | { type: "historyPicked"; outputText: string }
  | { type: "opened"; view: "history" | "palette" }
  | { type: "back" };

export const initialPopupState: PopupState = {
  view: "empty",
  capture: { id: 0, text: "" },
  resultText: "",
  resultHtml: undefined,
  errorText: "",
  searchQuery: "",
};

const viewOfText = (text: string): PopupView =>
  text !== "" ? "actions" : "empty";

export function popupReducer(state: PopupState, event: PopupEvent): PopupState {
  switch (event.type) {
    case "captured":
      return {
        ...state,
        view: viewOfText(event.capture.text),
        capture: event.capture,
        resultText: "",
        resultHtml: undefined,
        errorText: "",
      };
    case "shownError":
      return {
        ...state,
        view: "error",
        capture: { id: event.capture.id, text: state.capture.text },
        errorText: event.errorText,
      };
    case "erred":
      return { ...state, view: "error", errorText: event.errorText };
    case "searched":
      return { ...state, view: "search", searchQuery: state.capture.text };
    case "queryChanged":
      return { ...state, searchQuery: event.query };
    case "started":
    case "finished":
    case "failed":
      if (event.captureId !== state.capture.id) return state;
      if (event.type === "started")
        return { ...state, view: "loading", errorText: "" };
      if (event.type === "finished")
        return {
          ...state,
          view: "result",
          resultText: event.result,
          resultHtml: event.html,
        };
      return { ...state, view: "error", errorText: event.errorText };
    case "historyPicked":
      return { ...state, view: "result", resultText: event.outputText };
    case "opened":
      return { ...state, view: event.view };
    case "back":
      return {
        ...state,
        view: viewOfText(state.capture.text),
        resultText: "",
        resultHtml: undefined,
        errorText: "",
        searchQuery: "",
      };
  }
}
