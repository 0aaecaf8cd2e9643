// Overlapping reloads: a slow answer of an older reload never replaces a newer one.
import { describe, expect, it } from 'vitest';
import { latestAnswer } from '../../../web/dashboard/latest-answer';

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

describe('latest answer', () => {
  it('keeps the newer answer when the older one comes last, and takes answers in order otherwise', async () => {
    const stored: string[] = [];
    const load = latestAnswer<string>((value) => stored.push(value));
    const slow = deferred<string>();
    const fast = deferred<string>();
    const first = load(() => slow.promise);
    const second = load(() => fast.promise);
    fast.resolve('new');
    await second;
    slow.resolve('old');
    await first;
    expect(stored).toEqual(['new']);

    await load(async () => 'third');
    expect(stored).toEqual(['new', 'third']);
  });
});
