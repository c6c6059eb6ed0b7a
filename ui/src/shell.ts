// The only module that touches the script interface the shell injects into
// every page; everything else reaches the back end through window.electronAPI.

export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
}

export interface ShellInterface {
  invoke(command: string, args: object): Promise<unknown>;
  listen(event: string, handler: (e: ShellEvent) => void): Promise<number>;
  unlisten(event: string, id: number): Promise<void>;
}

declare global {
  interface Window {
    __WORDLARK__?: ShellInterface;
  }
}

function shell(): ShellInterface {
  const api = window.__WORDLARK__;
  if (!api) {
    throw new Error("Wordlark shell interface is missing");
  }
  return api;
}

export function invoke_command<T = unknown>(
  command: string,
  args: object,
): Promise<T> {
  try {
    return shell().invoke(command, args) as Promise<T>;
  } catch (err) {
    return Promise.reject(err);
  }
}

export type Unlisten = () => Promise<void>;

export async function listen_event<T = unknown>(
  event: string,
  handler: (e: ShellEvent<T>) => void,
): Promise<Unlisten> {
  const api = shell();
  const id = await api.listen(event, handler as (e: ShellEvent) => void);
  return () => unlisten_event(event, id);
}

export function unlisten_event(event: string, id: number): Promise<void> {
  try {
    return shell().unlisten(event, id);
  } catch (err) {
    return Promise.reject(err);
  }
}
