// The host's Google sign-in, token and Gmail send commands, scripted, in front of the page's
// current host object (which answers everything else).
import type { GoogleAuthResult } from '../../../web/host-api/google';

type Handler = (args: Record<string, unknown>) => unknown;

export interface GoogleCommands {
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Answers `cmd` with the handler's value; a thrown value rejects the call like the host. */
  on(cmd: 'start_google_oauth' | 'refresh_google_token' | 'send_email_gmail', handler: Handler): void;
  callsOf(cmd: string): Record<string, unknown>[];
}

export function scriptGoogleCommands(): GoogleCommands {
  const inner = window.__TAMRODEL_IPC__;
  const handlers = new Map<string, Handler>();
  const calls: GoogleCommands['calls'] = [];
  window.__TAMRODEL_IPC__ = {
    invoke: async (cmd, args = {}) => {
      const handler = handlers.get(cmd);
      if (handler) {
        const plain = args as Record<string, unknown>;
        calls.push({ cmd, args: plain });
        return handler(plain);
      }
      if (inner) return inner.invoke(cmd, args);
      throw `Command ${cmd} not found`;
    },
  };
  return {
    calls,
    on: (cmd, handler) => handlers.set(cmd, handler),
    callsOf: (cmd) => calls.filter((call) => call.cmd === cmd).map((call) => call.args),
  };
}

/** A result of the sign-in or token commands; unset keys are null. */
export function authResult(fields: Partial<GoogleAuthResult>): GoogleAuthResult {
  return {
    access_token: '',
    refresh_token: null,
    id_token: null,
    expires_in: null,
    email: null,
    name: null,
    ...fields,
  };
}
