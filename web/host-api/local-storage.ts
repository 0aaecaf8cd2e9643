/** The web view's local storage, or null where the page has none (or may not use it). */
export function plainStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}
