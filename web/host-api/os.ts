// Facts about the operating system that the host injects into every page it serves.
declare global {
  interface Window {
    __TAMRODEL_OS__?: { platform?: unknown };
  }
}

/** The operating system's name ("linux"); throws when the page does not run inside the host. */
export function platform(): string {
  const facts = typeof window === 'undefined' ? undefined : window.__TAMRODEL_OS__;
  if (!facts || typeof facts.platform !== 'string') throw new Error('the host is not available');
  return facts.platform;
}
