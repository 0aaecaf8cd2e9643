// Reads one calendar year of the archive: the weeks that have purchases and each week's sales.
import { getTicketsWithPurchasers, getWeeksWithLinks } from '../../data';
import { makeArchiveWeek, newestFirst, yearChoices, type ArchiveWeek } from './archive-model';

export interface ArchiveYear {
  years: number[];
  weeks: ArchiveWeek[];
}

/**
 * Loads the weeks of `year`, newest first. `onYears` receives the year list as soon as it is
 * known, before the weeks' sales are read. Fails as a whole when any read fails.
 */
export async function loadArchiveYear(
  year: number,
  onYears: (years: number[]) => void = () => {},
  currentYear: number = new Date().getFullYear(),
): Promise<ArchiveYear> {
  const allWeeks = await getWeeksWithLinks();
  const years = yearChoices(allWeeks, currentYear);
  onYears(years);
  const weeks = await Promise.all(
    allWeeks
      .filter((week) => week.year === year)
      .map(async (week) => makeArchiveWeek(week, await getTicketsWithPurchasers(week.week_number, week.year))),
  );
  return { years, weeks: newestFirst(weeks) };
}
