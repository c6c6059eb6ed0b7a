import { isSpace } from "./textStats";

// What the pre-tests of link embedding ask, without their regular expressions:
// a backtracking engine tries those from every character and runs each try to
// the end of its line, which takes seconds on a long text. These look back
// from each ":" or "(" instead, over the stretch a label may take, and hand
// only the address to a regular expression anchored there.
//
//   colon:       (\w[^:\n]+?):\s*(ADDRESS)
//   parenthesis: (\w[^\(\n]+?)\s*\((ADDRESS without ")")\)

const COLON_ADDRESS =
  /\s*(?:https?:\/\/[^\s]+|www\.[^\s]+|[a-zA-Z0-9][a-zA-Z0-9-]+\.[a-zA-Z]{2,}[^\s]*)/y;
const PAREN_ADDRESS =
  /(?:https?:\/\/[^\s\)]+|www\.[^\s\)]+|[a-zA-Z0-9][a-zA-Z0-9-]+\.[a-zA-Z]{2,}[^\s\)]*)\)/y;

const NEWLINE = 0x0a;
const COLON = 0x3a;
const OPEN = 0x28;

// \w without the u flag.
function isWord(c: number): boolean {
  return (
    (c >= 0x30 && c <= 0x39) ||
    (c >= 0x41 && c <= 0x5a) ||
    (c >= 0x61 && c <= 0x7a) ||
    c === 0x5f
  );
}

function addressAt(pattern: RegExp, text: string, at: number): boolean {
  pattern.lastIndex = at;
  return pattern.test(text);
}

export function colonPretest(text: string): boolean {
  // A label runs from a word character to the colon, past no colon or line
  // feed and at least two characters long: a word character at least two
  // before the colon and after the last colon or line feed is all it needs.
  let stretch = 0;
  for (let c = 0; c < text.length; c++) {
    const code = text.charCodeAt(c);
    if (code === NEWLINE) {
      stretch = c + 1;
    } else if (code === COLON) {
      for (let s = stretch; s < c - 1; s++) {
        if (isWord(text.charCodeAt(s))) {
          if (addressAt(COLON_ADDRESS, text, c + 1)) return true;
          break;
        }
      }
      stretch = c + 1;
    }
  }
  return false;
}

// Whether a word character stands before `end` with no "(" or line feed
// between them, at least one character before it.
function wordBefore(text: string, end: number): boolean {
  for (let i = end - 1; i >= 0; i--) {
    const code = text.charCodeAt(i);
    if (code === OPEN || code === NEWLINE) return false;
    if (isWord(code)) return true;
  }
  return false;
}

// Whether a label and white space can end right before the "(" at `open`.
// The label ends at one of the white-space characters before it, or at the
// character before those; of the ends between two line feeds only the last
// needs a look, since an earlier one leaves a label less room.
function labelBefore(text: string, open: number): boolean {
  let last = true;
  for (let end = open - 1; end >= 0; end--) {
    const code = text.charCodeAt(end);
    if (code === NEWLINE) {
      last = true;
      continue;
    }
    if (last && code !== OPEN && wordBefore(text, end)) return true;
    last = false;
    if (!isSpace(code)) return false;
  }
  return false;
}

export function parenPretest(text: string): boolean {
  for (
    let open = text.indexOf("(");
    open >= 0;
    open = text.indexOf("(", open + 1)
  ) {
    if (labelBefore(text, open) && addressAt(PAREN_ADDRESS, text, open + 1))
      return true;
  }
  return false;
}
