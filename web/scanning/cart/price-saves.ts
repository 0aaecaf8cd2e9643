// The cart's delayed price saves: one pending save per mitzva, stored 300 ms after the last
// change to that mitzva's price. A save can be stored at once (before the item is removed, the
// sale is finished or the dialog closes), so a typed price is never dropped.
export const PRICE_SAVE_DELAY_MS = 300;

interface PendingSave {
  timer: ReturnType<typeof setTimeout>;
  linkId: number;
  price: number;
  onStored: () => void;
}

/** Stores the price under the purchase; rejects when the write fails. */
export type StorePrice = (linkId: number, price: number) => Promise<void>;

export class PendingPriceSaves {
  private readonly pending = new Map<number, PendingSave>();

  constructor(private readonly store: StorePrice) {}

  /** Replaces the mitzva's pending save by a new one for the given price; `onStored` is told once it is stored. */
  schedule(mitzvaId: number, linkId: number, price: number, onStored: () => void): void {
    this.cancel(mitzvaId);
    const timer = setTimeout(() => void this.flush(mitzvaId), PRICE_SAVE_DELAY_MS);
    this.pending.set(mitzvaId, { timer, linkId, price, onStored });
  }

  cancel(mitzvaId: number): void {
    const save = this.pending.get(mitzvaId);
    if (save) clearTimeout(save.timer);
    this.pending.delete(mitzvaId);
  }

  /** Stores the mitzva's pending price now, if there is one. */
  async flush(mitzvaId: number): Promise<void> {
    const save = this.pending.get(mitzvaId);
    if (!save) return;
    this.cancel(mitzvaId);
    if (!save.linkId) {
      console.warn('No link_id found for mitzva:', mitzvaId);
      return;
    }
    try {
      await this.store(save.linkId, save.price);
      console.log('Price saved successfully:', save.linkId, save.price);
      save.onStored();
    } catch (error) {
      console.error('Error updating price in database:', error);
    }
  }

  /** Stores every pending price now. */
  flushAll(): Promise<void> {
    return Promise.all([...this.pending.keys()].map((id) => this.flush(id))).then(() => undefined);
  }

  get size(): number {
    return this.pending.size;
  }
}
