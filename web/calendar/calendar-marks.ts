// The marks of the calendar's entries against a given day: today's, the next one, those past,
// and those of the selected week.
import { weekOfPickedDay, type WeekKey } from '../data/week-dates';
import type { CalendarEvent } from './calendar-types';

export interface EntryMarks {
  isToday: boolean;
  isNext: boolean;
  isPast: boolean;
  isSelectedWeek: boolean;
}

function dayStart(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** Index of the first entry on `today` or later; -1 when every entry lies before it. */
export function nextEntryIndex(entries: readonly CalendarEvent[], today: Date): number {
  const todayStart = dayStart(today);
  return entries.findIndex((entry) => dayStart(entry.date) >= todayStart);
}

/**
 * Whether the entry lies in the selected week. The entry's week is the one a pick of it
 * selects (the Saturday of its Monday-to-Sunday week), so the mark and the pick always agree.
 */
export function isInWeek(entry: CalendarEvent, week: WeekKey | null | undefined): boolean {
  if (!week) return false;
  const picked = weekOfPickedDay(entry.date);
  return picked.week_number === week.week_number && picked.year === week.year;
}

export function entryMarks(
  entries: readonly CalendarEvent[],
  index: number,
  nextIndex: number,
  today: Date,
  selectedWeek: WeekKey | null | undefined,
): EntryMarks {
  return {
    isToday: dayStart(entries[index].date) === dayStart(today),
    isNext: index === nextIndex,
    isPast: nextIndex >= 0 && index < nextIndex,
    isSelectedWeek: isInWeek(entries[index], selectedWeek),
  };
}
