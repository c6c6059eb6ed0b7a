import type { ShellEvent, ShellInterface } from "../shell";

export interface RecordedCall {
  command: string;
  args: object;
}

type Reply = (args: any) => unknown;

interface Listener {
  id: number;
  event: string;
  handler: (e: ShellEvent) => void;
}

export interface FakeShellOptions {
  // When true, listen() registrations stay pending until releaseListens() is called.
  holdListens?: boolean;
}

// A recording stand-in for the script interface the shell injects into every page.
// Replies are set per command; a command without a reply answers null.
export class FakeShell implements ShellInterface {
  calls: RecordedCall[] = [];
  unlistened: { event: string; id: number }[] = [];
  alerts: string[] = [];
  confirms: string[] = [];
  confirmAnswer = true;
  private replies = new Map<string, Reply>();
  private listeners: Listener[] = [];
  private nextId = 1;
  private held: (() => void)[] = [];
  private holdListens: boolean;

  constructor(options: FakeShellOptions = {}) {
    this.holdListens = options.holdListens ?? false;
  }

  // value: a reply value, or a function of the argument object giving one
  // (a returned promise is passed through, so a test can hold a reply back).
  reply(command: string, value: unknown): this {
    this.replies.set(
      command,
      typeof value === "function" ? (value as Reply) : () => value,
    );
    return this;
  }

  reject(command: string, text: string): this {
    this.replies.set(command, () => Promise.reject(text));
    return this;
  }

  invoke(command: string, args: object): Promise<unknown> {
    this.calls.push({ command, args });
    const reply = this.replies.get(command);
    try {
      return Promise.resolve(reply ? reply(args) : null);
    } catch (err) {
      return Promise.reject(err);
    }
  }

  listen(event: string, handler: (e: ShellEvent) => void): Promise<number> {
    const id = this.nextId++;
    const register = () => this.listeners.push({ id, event, handler });
    if (!this.holdListens) {
      register();
      return Promise.resolve(id);
    }
    return new Promise((resolve) => {
      this.held.push(() => {
        register();
        resolve(id);
      });
    });
  }

  unlisten(event: string, id: number): Promise<void> {
    this.unlistened.push({ event, id });
    this.listeners = this.listeners.filter((l) => l.id !== id);
    return Promise.resolve();
  }

  releaseListens(): void {
    const held = this.held;
    this.held = [];
    held.forEach((fn) => fn());
  }

  emit(event: string, payload: unknown): void {
    for (const l of this.listeners.filter((x) => x.event === event)) {
      l.handler({ event, payload });
    }
  }

  listenerCount(event: string): number {
    return this.listeners.filter((l) => l.event === event).length;
  }

  callsOf(command: string): RecordedCall[] {
    return this.calls.filter((c) => c.command === command);
  }

  commands(): string[] {
    return this.calls.map((c) => c.command);
  }
}

// Puts a fresh fake on window, with alert and confirm replaced as the shell does.
export function installFakeShell(options?: FakeShellOptions): FakeShell {
  const fake = new FakeShell(options);
  window.__WORDLARK__ = fake;
  window.alert = (text?: unknown) => {
    fake.alerts.push(String(text));
  };
  (window as unknown as { confirm: (t: string) => Promise<boolean> }).confirm =
    (text: string) => {
      fake.confirms.push(String(text));
      return Promise.resolve(fake.confirmAnswer);
    };
  return fake;
}
