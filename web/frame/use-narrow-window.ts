// True while the window is 768 pixels wide or narrower.
import { useSyncExternalStore } from 'react';

const NARROW_WIDTH = 768;

function subscribe(onChange: () => void) {
  window.addEventListener('resize', onChange);
  return () => window.removeEventListener('resize', onChange);
}

export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, () => window.innerWidth <= NARROW_WIDTH);
}
