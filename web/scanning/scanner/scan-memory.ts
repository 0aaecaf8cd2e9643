// The memory that keeps one card from being read twice: the last accepted text, when it was last
// seen, and the 1,500 ms lock after an acceptance. A scanner keeps its own; the purchase cart
// hands every scanner it opens the same one, so a card still before the camera when the next
// scanner starts is not taken as a new scan.
export const SCAN_LOCK_MS = 1500;

export class ScanMemory {
  private lastText: string | null = null;
  private lastSeenAt = 0;
  private lockedUntil = 0;

  /**
   * `againAfterMs`: how long the last accepted text must stay out of sight before it counts as a
   * new scan again; null keeps it refused until `reset`.
   */
  constructor(
    private readonly againAfterMs: number | null = null,
    private readonly now: () => number = () => Date.now(),
  ) {}

  /** Answers whether a decoded text is a new scan, and remembers it when it is. */
  accept(text: string): boolean {
    const now = this.now();
    if (now < this.lockedUntil) {
      if (text === this.lastText) this.lastSeenAt = now;
      return false;
    }
    if (
      text === this.lastText &&
      (this.againAfterMs === null || now - this.lastSeenAt < this.againAfterMs)
    ) {
      this.lastSeenAt = now;
      return false;
    }
    this.lastText = text;
    this.lastSeenAt = now;
    this.lockedUntil = now + SCAN_LOCK_MS;
    return true;
  }

  /**
   * A camera starts looking: the time without a camera does not count as the card being away,
   * so a card left before the camera while the next scanner started is not read again.
   */
  resume(): void {
    if (this.lastText !== null) this.lastSeenAt = Math.max(this.lastSeenAt, this.now());
  }

  /** Forgets the last accepted text and lifts the lock. */
  reset(): void {
    this.lastText = null;
    this.lastSeenAt = 0;
    this.lockedUntil = 0;
  }
}
