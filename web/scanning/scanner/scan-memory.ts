// The memory that keeps one card from being read twice. It holds the last accepted text and when
// the camera last saw it: that text counts as new again only after it has been out of sight for
// 1,500 ms, while any other text is accepted at once once the scanner's reset has lifted the
// 1,500 ms lock that follows an acceptance. The purchase cart keeps one memory for every scanner
// it opens (each handled code gives a new scanner, with a new reset value), so a card still
// before the camera when the next scanner starts is not taken as a new scan.
export const SCAN_LOCK_MS = 1500;

export class ScanMemory {
  private lastText: string | null = null;
  private lastSeenAt = 0;
  private lockedUntil = 0;

  constructor(private readonly now: () => number = () => Date.now()) {}

  /** Answers whether a decoded text is a new scan, and remembers it when it is. */
  accept(text: string): boolean {
    const now = this.now();
    if (text === this.lastText) {
      const awayFor = now - this.lastSeenAt;
      this.lastSeenAt = now;
      if (awayFor < SCAN_LOCK_MS) return false;
    } else if (now < this.lockedUntil) {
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

  /** A new reset value: lifts the lock, so the next other code is accepted at once. */
  reset(): void {
    this.lockedUntil = 0;
  }
}
