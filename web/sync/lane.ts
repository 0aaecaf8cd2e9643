// One lane for everything that reads or replaces the whole local data set against the service:
// uploads and the download with its import run one after another, never interleaved.
let tail: Promise<unknown> = Promise.resolve();

export function exclusive<T>(job: () => Promise<T>): Promise<T> {
  const run = tail.then(job, job);
  tail = run.catch(() => undefined);
  return run;
}
