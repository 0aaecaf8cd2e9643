// The times of the page's last host commands, on the page's clock: what the benchmarks read to
// split a flow into its steps. Bounded, and without the commands' values (a query's first words
// only).
export interface CommandTime {
  cmd: string;
  what: string;
  sentAt: number;
  answeredAt: number | null;
}

const KEPT = 64;
const times: CommandTime[] = [];

declare global {
  interface Window {
    __tamrodelCommandTimes?: readonly CommandTime[];
  }
}

if (typeof window !== 'undefined') window.__tamrodelCommandTimes = times;

/** Notes a command sent now and, when it settles, its answer's time. */
export function timeCommand(cmd: string, query: unknown, answer: Promise<unknown>): void {
  const entry: CommandTime = {
    cmd,
    what: typeof query === 'string' ? query.trim().split(/\s+/).slice(0, 3).join(' ') : '',
    sentAt: performance.now(),
    answeredAt: null,
  };
  times.push(entry);
  if (times.length > KEPT) times.shift();
  const answered = () => {
    entry.answeredAt = performance.now();
  };
  answer.then(answered, answered);
}
