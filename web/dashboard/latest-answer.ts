/**
 * Each load takes a number when it starts; its answer is stored only when no later-started
 * load of the same kind has stored one already, so a slow old answer never replaces a newer one.
 */
export function latestAnswer<T>(store: (value: T) => void): (load: () => Promise<T>) => Promise<void> {
  let issued = 0;
  let stored = 0;
  return async (load) => {
    issued += 1;
    const ticket = issued;
    const value = await load();
    if (ticket < stored) return;
    stored = ticket;
    store(value);
  };
}
