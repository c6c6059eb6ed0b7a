#include "shell/gtk/injected_script.h"

namespace wordlark::gtk {

namespace {

// Replies arrive as JSON text and are parsed here, so every JSON value (null included) reaches the page
// unchanged; rejections reach it as their plain text.
constexpr const char* kScript = R"JS((() => {
  "use strict";
  if (window.__WORDLARK__) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers && handlers.wordlark;

  // Turning a long text into JSON and copying it into a message both hold the page, longer than in
  // proportion to its length, so a message with one is written and handed over a part at a time, each in
  // a task of its own. The shell puts the parts together into the very text JSON.stringify would give.
  const PART = 1 << 20;
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
  // A long reply is read in a task of its own and handed to the page in the next, so that taking it
  // from the shell, parsing it and what the page does with it do not add up to one long hold-up.
  const read = async (reply) => {
    if (typeof reply !== "string") return null;
    if (reply.length <= PART) return JSON.parse(reply);
    await nextTask();
    const value = JSON.parse(reply);
    await nextTask();
    return value;
  };

  const post = (message) =>
    port.postMessage(message).then(
      (reply) => read(reply),
      (err) => {
        throw err instanceof Error ? err.message : String(err);
      },
    );

  let nextMessage = 1;

  function* pieces(text, long, marks) {
    let at = 0;
    for (let i = 0; i < long.length; i++) {
      const found = text.indexOf(marks[i], at);
      yield text.slice(at, found) + '"';
      const s = long[i];
      // A surrogate pair cut in two becomes two escapes, which read back as the pair.
      for (let from = 0; from < s.length; from += PART)
        yield JSON.stringify(s.slice(from, from + PART)).slice(1, -1);
      yield '"';
      at = found + marks[i].length;
    }
    yield text.slice(at);
  }

  // The message's JSON text, or for one with long texts the pieces of it.
  const encode = (message) => {
    const long = [];
    const mark = "\u0000" + Math.random().toString(36).slice(2) + ":";
    const text = JSON.stringify(message, (key, value) => {
      if (typeof value !== "string" || value.length <= PART) return value;
      long.push(value);
      return mark + (long.length - 1);
    });
    if (!long.length) return text;
    const marks = long.map((_, i) => JSON.stringify(mark + i));
    // A text of the message's own that looks like a mark would put the long texts in the wrong place.
    if (marks.some((m) => text.indexOf(m) !== text.lastIndexOf(m))) return JSON.stringify(message);
    return pieces(text, long, marks);
  };

  const postInParts = async (message) => {
    const id = nextMessage++;
    let part = "";
    for (const piece of message) {
      if (part && part.length + piece.length > PART) {
        await post({ part: id, text: part, last: false });
        part = "";
      }
      part += piece;
    }
    return post({ part: id, text: part, last: true });
  };

  const call = (cmd, args) => {
    if (!port) return Promise.reject("Wordlark shell message handler is missing");
    let message;
    try {
      message = encode({ cmd, args: args === undefined ? {} : args });
    } catch (err) {
      return Promise.reject(String(err));
    }
    return typeof message === "string" ? post(message) : postInParts(message);
  };

  const listeners = new Map();
  let nextId = 1;
  const listen = (event, handler) => {
    const id = nextId++;
    listeners.set(id, { event, handler });
    return call("event.listen", { event, id }).then(
      () => id,
      (err) => {
        listeners.delete(id);
        throw err;
      },
    );
  };
  const unlisten = (event, id) => {
    listeners.delete(id);
    return call("event.unlisten", { event, id }).then(() => undefined);
  };
  Object.defineProperty(window, "__WORDLARK_DISPATCH__", {
    value: (event, payload) => {
      for (const [id, listener] of [...listeners]) {
        if (listener.event !== event) continue;
        try {
          listener.handler({ event, id, payload });
        } catch (err) {
          console.error(err);
        }
      }
    },
  });
  Object.defineProperty(window, "__WORDLARK__", {
    value: Object.freeze({ invoke: (cmd, args) => call(cmd, args), listen, unlisten }),
  });

  const text = (args) => (args.length ? String(args[0]) : "");
  window.alert = function () {
    call("dialog.message", { message: text(arguments) }).catch(() => {});
  };
  window.confirm = function () {
    return call("dialog.confirm", { message: text(arguments) });
  };

  const external = /^(https?|mailto|tel):/i;
  document.addEventListener("click", (e) => {
    if (e.defaultPrevented || !(e.target instanceof Element)) return;
    const link = e.target.closest("a[href]");
    if (!link || !external.test(link.href)) return;
    const target = link.target;
    const newWindow = !!target && !["_self", "_parent", "_top"].includes(target);
    const modified = e.button === 0 && (e.ctrlKey || e.shiftKey) && !e.metaKey && !e.altKey;
    if (!newWindow && !modified) return;
    e.preventDefault();
    call("opener.open_url", { url: link.href }).catch(() => {});
  });

  // A press on a drag region starts moving the window once the pointer moves with the button held, so
  // that a double click without movement can toggle maximisation instead.
  const isRegion = (e) => e.target instanceof Element && e.target.hasAttribute("data-drag-region");
  let press = null;
  document.addEventListener("mousedown", (e) => {
    press = e.button === 0 && isRegion(e) ? { x: e.screenX, y: e.screenY } : null;
  });
  document.addEventListener("mousemove", (e) => {
    if (!press) return;
    if (!(e.buttons & 1)) {
      press = null;
      return;
    }
    if (Math.abs(e.screenX - press.x) + Math.abs(e.screenY - press.y) < 2) return;
    press = null;
    call("window.start_dragging", {}).catch(() => {});
  });
  document.addEventListener("mouseup", () => {
    press = null;
  });
  document.addEventListener("dblclick", (e) => {
    if (e.button === 0 && isRegion(e)) call("window.internal_toggle_maximize", {}).catch(() => {});
  });
})();
)JS";

} // namespace

const std::string& injected_script() {
    static const std::string script = kScript;
    return script;
}

std::string event_dispatch_script(const std::string& event_json, const std::string& payload_json) {
    return "window.__WORDLARK_DISPATCH__ && window.__WORDLARK_DISPATCH__(" + event_json + ", " +
           payload_json + ");";
}

} // namespace wordlark::gtk
