import { useEffect, useState } from 'react';

/** Cards mounted in the first commit: more than fill the tallest window. */
const FIRST = 48;
/** Cards added after each painted frame. */
const STEP = 240;

/**
 * How many of a long list's cards to mount now. A list of thousands is mounted a step per frame
 * after the first screenful is painted, so opening the screen does not wait for the whole list;
 * within a few frames every card is in the document. A new `restartKey` (a new search or filter)
 * starts again from the first screenful; a reload of the same list keeps what is mounted.
 */
export function useGrowingCount(total: number, restartKey: string): number {
  const [state, setState] = useState({ key: restartKey, count: FIRST });
  const count = state.key === restartKey ? state.count : FIRST;
  if (state.key !== restartKey) setState({ key: restartKey, count: FIRST });

  useEffect(() => {
    if (count >= total) return undefined;
    // Grow after the browser has painted the current cards.
    let timer = 0;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(() => {
        setState((now) => (now.key === restartKey ? { key: restartKey, count: now.count + STEP } : now));
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [count, total, restartKey]);

  return Math.min(count, total);
}
