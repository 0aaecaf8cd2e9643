// The tab pages scroll inside themselves under a header whose height depends on its content. The
// label screen's footer is fixed to the window's bottom edge, so its page must end exactly there:
// a page that reached below the window would keep its last rows behind the footer even when
// scrolled to the end.
import { useLayoutEffect, useRef } from 'react';

/** A ref for a scrolling page whose height is fitted from its top to the window's bottom edge. */
export function useFitToWindow<T extends HTMLElement>(refitWhen: unknown) {
  const ref = useRef<T>(null);
  useLayoutEffect(() => {
    const fit = () => {
      const page = ref.current;
      if (page) page.style.maxHeight = `${Math.max(0, window.innerHeight - page.getBoundingClientRect().top)}px`;
    };
    fit();
    window.addEventListener('resize', fit);
    return () => window.removeEventListener('resize', fit);
  }, [refitWhen]);
  return ref;
}
