// Waiting on real I/O while the test holds the clock (fake setTimeout): polls on setImmediate.
export async function until(check: () => boolean, what = 'condition'): Promise<void> {
  const start = Date.now();
  while (Date.now() - start < 10_000) {
    if (check()) return;
    await new Promise((resolve) => setImmediate(resolve));
  }
  throw new Error(`gave up waiting for ${what}`);
}

/** Whether the promise has settled, without waiting for it. */
export async function settled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  promise.then(
    () => (done = true),
    () => (done = true),
  );
  for (let i = 0; i < 20; i += 1) await new Promise((resolve) => setImmediate(resolve));
  return done;
}
