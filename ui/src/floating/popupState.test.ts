import { describe, expect, it } from "vitest";
import {
  initialPopupState,
  popupReducer,
  type PopupEvent,
  type PopupState,
} from "./popupState";

const capturedA: PopupState = popupReducer(initialPopupState, {
  type: "captured",
  capture: { id: 1, text: "A" },
});
const loadingA = popupReducer(capturedA, { type: "started", captureId: 1 });
const capturedB = popupReducer(loadingA, {
  type: "captured",
  capture: { id: 2, text: "B" },
});
const deniedAfterA = popupReducer(loadingA, {
  type: "shownError",
  capture: { id: 2, text: "" },
  errorText: "denied",
});

describe("popupReducer", () => {
  // (what, the state before, the event, what the state holds after)
  const rows: [string, PopupState, PopupEvent, Partial<PopupState>][] = [
    [
      "a capture shows its actions",
      initialPopupState,
      { type: "captured", capture: { id: 1, text: "A" } },
      { view: "actions", capture: { id: 1, text: "A" } },
    ],
    [
      "an empty capture shows the text box",
      loadingA,
      { type: "captured", capture: { id: 2, text: "" } },
      { view: "empty", capture: { id: 2, text: "" } },
    ],
    [
      "a reply for the capture shown shows its result",
      loadingA,
      { type: "finished", captureId: 1, result: "a", html: "<p>a</p>" },
      { view: "result", resultText: "a", resultHtml: "<p>a</p>" },
    ],
    [
      "a failure for the capture shown shows it",
      loadingA,
      { type: "failed", captureId: 1, errorText: "e" },
      { view: "error", errorText: "e" },
    ],
    [
      "a reply for an older capture changes nothing",
      capturedB,
      { type: "finished", captureId: 1, result: "a" },
      capturedB,
    ],
    [
      "a failure for an older capture changes nothing",
      capturedB,
      { type: "failed", captureId: 1, errorText: "e" },
      capturedB,
    ],
    [
      "a start for an older capture changes nothing",
      capturedB,
      { type: "started", captureId: 1 },
      capturedB,
    ],
    [
      "an error showing keeps the text for Back but takes a new number",
      loadingA,
      { type: "shownError", capture: { id: 2, text: "" }, errorText: "denied" },
      { view: "error", errorText: "denied", capture: { id: 2, text: "A" } },
    ],
    [
      "a reply for the capture before an error showing changes nothing",
      deniedAfterA,
      { type: "finished", captureId: 1, result: "a" },
      deniedAfterA,
    ],
    [
      "Back from the error leads to the text before",
      deniedAfterA,
      { type: "back" },
      { view: "actions", errorText: "", capture: { id: 2, text: "A" } },
    ],
    [
      "search takes the capture's text",
      capturedA,
      { type: "searched" },
      { view: "search", searchQuery: "A" },
    ],
  ];
  for (const [what, before, event, after] of rows)
    it(what, () => {
      expect(popupReducer(before, event)).toMatchObject(after);
    });
});
