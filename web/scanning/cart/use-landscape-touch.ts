// Whether the window is a landscape touch screen, followed on resize and orientation change.
import { useEffect, useState } from 'react';

export const LANDSCAPE_TOUCH_QUERY = '(orientation: landscape) and (pointer: coarse)';

function matches(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia(LANDSCAPE_TOUCH_QUERY).matches
    : false;
}

export function useLandscapeTouch(): boolean {
  const [landscapeTouch, setLandscapeTouch] = useState(matches);
  useEffect(() => {
    const update = () => setLandscapeTouch(matches());
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
    };
  }, []);
  return landscapeTouch;
}
