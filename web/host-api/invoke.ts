// The page's channel to the native host: named commands with a JSON object of arguments.
import { timeCommand } from './command-times';

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | ArrayBufferView;

interface HostInternals {
  invoke(cmd: string, args?: InvokeArgs): Promise<unknown>;
}

declare global {
  interface Window {
    __TAMRODEL_IPC__?: HostInternals;
    __TAMRODEL__?: HostInternals;
  }
}

function hostInternals(): HostInternals | undefined {
  return window.__TAMRODEL_IPC__ ?? window.__TAMRODEL__;
}

/** True when the page runs inside the host (the host injects its page-side object). */
export function isInsideHost(): boolean {
  return typeof window !== 'undefined' && hostInternals() !== undefined;
}

/**
 * Calls a host command. Resolves with its JSON answer; rejects with the host's error text.
 */
export function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  const host = hostInternals();
  if (!host) return Promise.reject('the host is not available');
  const answer = host.invoke(cmd, args) as Promise<T>;
  timeCommand(cmd, 'query' in args ? args.query : undefined, answer);
  return answer;
}
