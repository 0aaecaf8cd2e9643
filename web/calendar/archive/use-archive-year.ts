// The archive's state: the shown calendar year, its weeks, the year list and the open card.
import { useCallback, useEffect, useRef, useState } from 'react';
import { openTitleAfterLoad, type ArchiveWeek } from './archive-model';
import { loadArchiveYear } from './load-archive-year';

export function useArchiveYear() {
  const [shownYear, setShownYear] = useState(() => new Date().getFullYear());
  const [weeks, setWeeks] = useState<ArchiveWeek[]>([]);
  const [years, setYears] = useState<number[]>([]);
  const [loading, setLoading] = useState(true);
  const [openTitle, setOpenTitle] = useState<string | null>(null);
  // Only the latest load may change the screen: a year chosen twice quickly must not show the
  // first year's weeks when its slower load ends last.
  const latestLoad = useRef(0);

  useEffect(() => {
    const load = ++latestLoad.current;
    const isLatest = () => load === latestLoad.current;
    loadArchiveYear(shownYear, (list) => {
      if (isLatest()) setYears(list);
    })
      .then((result) => {
        if (!isLatest()) return;
        setWeeks(result.weeks);
        setOpenTitle((previous) => openTitleAfterLoad(result.weeks, previous));
      })
      .catch((error) => console.error('Error loading weeks:', error))
      .finally(() => {
        if (isLatest()) setLoading(false);
      });
  }, [shownYear]);

  const chooseYear = useCallback(
    (year: number) => {
      if (year === shownYear) return;
      setLoading(true);
      setShownYear(year);
    },
    [shownYear],
  );

  const toggleCard = useCallback((title: string) => {
    setOpenTitle((open) => (open === title ? null : title));
  }, []);

  return { shownYear, chooseYear, weeks, years, loading, openTitle, toggleCard };
}
