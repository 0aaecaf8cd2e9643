// A scripted stand-in for the host's page object: records calls and answers from a table.
type Answer = unknown | ((args: Record<string, unknown>) => unknown);

export interface MockHost {
  calls: [string, Record<string, unknown>][];
  answer(cmd: string, value: Answer): void;
}

/** Installs `window.__TAMRODEL_IPC__`; unscripted commands reject like the host does. */
export function installMockHost(): MockHost {
  const answers = new Map<string, Answer>();
  const calls: [string, Record<string, unknown>][] = [];
  window.__TAMRODEL_IPC__ = {
    invoke: async (cmd, args = {}) => {
      const plain = args as Record<string, unknown>;
      calls.push([cmd, plain]);
      if (!answers.has(cmd)) throw `Command ${cmd} not found`;
      const answer = answers.get(cmd);
      return typeof answer === 'function' ? await answer(plain) : answer;
    },
  };
  return { calls, answer: (cmd, value) => answers.set(cmd, value) };
}

export function removeMockHost(): void {
  delete window.__TAMRODEL_IPC__;
}
