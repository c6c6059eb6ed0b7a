// Runs inside the page before its scripts, in place of the shell's injected
// script interface. Replies come from `config.replies`; commands listed in
// `config.hold` wait until the test releases them.
export function fakeShellInit(config) {
  const listeners = [];
  const calls = [];
  const held = {};
  let nextId = 1;
  window.__fake = {
    calls,
    emit(event, payload) {
      for (const l of listeners.filter((x) => x.event === event))
        l.handler({ event, payload });
    },
    release(command, value) {
      const waiting = held[command] ?? [];
      waiting.shift()?.(value);
    },
    listenerCount(event) {
      return listeners.filter((l) => l.event === event).length;
    },
  };
  window.__WORDLARK__ = {
    invoke(command, args) {
      calls.push({ command, args: JSON.parse(JSON.stringify(args)) });
      if ((config.hold ?? []).includes(command)) {
        return new Promise((resolve) => (held[command] ??= []).push(resolve));
      }
      const replies = config.replies ?? {};
      return Promise.resolve(command in replies ? replies[command] : null);
    },
    listen(event, handler) {
      const id = nextId++;
      listeners.push({ id, event, handler });
      return Promise.resolve(id);
    },
    unlisten(event, id) {
      const i = listeners.findIndex((l) => l.id === id && l.event === event);
      if (i >= 0) listeners.splice(i, 1);
      return Promise.resolve();
    },
  };
  window.alert = (text) =>
    calls.push({ command: "alert", args: { text: String(text) } });
  window.confirm = () => Promise.resolve(config.confirm ?? true);
}
