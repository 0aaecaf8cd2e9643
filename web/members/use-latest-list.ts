import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * The list a screen shows, loaded on mount and whenever `load` changes (a new search text).
 * Only the answer of the newest load replaces the list, so a slow answer to an older search
 * never overwrites a newer one. A failed load keeps the list and is logged.
 */
export function useLatestList<T>(load: () => Promise<T[]>, failureLine: string) {
  const [rows, setRows] = useState<T[]>([]);
  const [loading, setLoading] = useState(true);
  const newest = useRef(0);

  const reload = useCallback(async () => {
    newest.current += 1;
    const turn = newest.current;
    setLoading(true);
    try {
      const answer = await load();
      if (turn === newest.current) setRows(answer);
    } catch (error) {
      console.error(failureLine, error);
    } finally {
      if (turn === newest.current) setLoading(false);
    }
  }, [load, failureLine]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- every new search text starts a load, shown as loading
    void reload();
  }, [reload]);

  return { rows, loading, reload };
}
