// The cart's delayed price saves: one per mitzva, the last price wins, and a flush stores at once.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PendingPriceSaves, PRICE_SAVE_DELAY_MS } from '../../../web/scanning/cart/price-saves';

describe('pending price saves', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('coalesces one mitzva\'s changes, keeps mitzvot apart, and stores 0', async () => {
    const store = vi.fn(async () => undefined);
    const stored = vi.fn();
    const saves = new PendingPriceSaves(store);
    saves.schedule(1, 10, 5, stored);
    saves.schedule(1, 10, 50, stored);
    saves.schedule(2, 20, 0, stored);
    await vi.advanceTimersByTimeAsync(PRICE_SAVE_DELAY_MS - 1);
    expect(store).not.toHaveBeenCalled();
    saves.schedule(1, 10, 500, stored);
    await vi.advanceTimersByTimeAsync(PRICE_SAVE_DELAY_MS);
    expect(store.mock.calls).toEqual([[20, 0], [10, 500]]);
    expect(stored).toHaveBeenCalledTimes(2);
  });

  it('flushes at once; a failed write or a missing link stores nothing and tells no one', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = vi.fn(async (linkId: number) => {
      if (linkId === 30) throw 'disk I/O error';
    });
    const stored = vi.fn();
    const saves = new PendingPriceSaves(store);
    saves.schedule(1, 10, 7, stored);
    saves.schedule(2, 0, 8, stored);
    saves.schedule(3, 30, 9, stored);
    await saves.flushAll();
    expect(store.mock.calls).toEqual([[10, 7], [30, 9]]);
    expect(stored).toHaveBeenCalledTimes(1);
    expect(saves.size).toBe(0);
    await vi.advanceTimersByTimeAsync(PRICE_SAVE_DELAY_MS * 2);
    expect(store).toHaveBeenCalledTimes(2);
  });
});
