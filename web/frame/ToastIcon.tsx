import type { ToastType } from './ToastContext';

const PATHS: Record<ToastType, string> = {
  // A downward arrow above a flat bar: the download sign.
  success: 'M11 3h2v9.17l3.59-3.58L18 10l-6 6-6-6 1.41-1.41L11 12.17V3zM4 19h16v2H4z',
  // A filled circle with an exclamation mark.
  error:
    'M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z',
  // A filled circle with the letter i.
  info: 'M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm1 15h-2v-6h2v6zm0-8h-2V7h2v2z',
};

export function ToastIcon({ type }: { type: ToastType }) {
  return (
    <svg width="20" height="20" viewBox="0 0 24 24" fill="currentColor" aria-hidden="true">
      <path d={PATHS[type]} />
    </svg>
  );
}
