// Week numbering. Every date here is a local calendar day: days are counted on the calendar,
// never as elapsed milliseconds, so a daylight-saving change cannot shift a result.

export interface WeekKey {
  week_number: number;
  year: number;
}

const SATURDAY = 6;
const MS_PER_DAY = 86_400_000;

/** Local midnight of `date`'s calendar day moved by `days` calendar days. */
function localDay(date: Date, days = 0): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** Calendar days from 1 January of `day`'s year to `day` (0 for 1 January). */
function dayOfYearIndex(day: Date): number {
  const utc = Date.UTC(day.getFullYear(), day.getMonth(), day.getDate());
  return Math.round((utc - Date.UTC(day.getFullYear(), 0, 1)) / MS_PER_DAY);
}

/** The ISO-8601 week number (1 to 53) of `date`'s local calendar day. */
export function getWeekNumber(date: Date = new Date()): number {
  const mondayBased = (date.getDay() + 6) % 7;
  const thursday = localDay(date, 3 - mondayBased);
  return Math.floor(dayOfYearIndex(thursday) / 7) + 1;
}

/** The Saturday on or after `date`'s local day, at 00:00 local. A Saturday gives itself. */
export function getUpcomingShabbat(date: Date = new Date()): Date {
  const weekday = date.getDay();
  return localDay(date, weekday === SATURDAY ? 0 : SATURDAY - weekday);
}

/** The local calendar date of `date` as YYYY-MM-DD. */
export function toDateText(date: Date): string {
  const year = String(date.getFullYear()).padStart(4, '0');
  const month = String(date.getMonth() + 1).padStart(2, '0');
  const day = String(date.getDate()).padStart(2, '0');
  return `${year}-${month}-${day}`;
}

/**
 * The key of the week whose Saturday is `saturday`: its ISO week and its calendar year. A
 * Saturday on 1 January in ISO week 52 would share that key with the last Saturday of its own
 * year; it takes the year before instead, whose week 52 no other Saturday has.
 */
export function weekKeyOfSaturday(saturday: Date): WeekKey {
  const week_number = getWeekNumber(saturday);
  const newYearsDay = saturday.getMonth() === 0 && saturday.getDate() === 1;
  const year = saturday.getFullYear() - (newYearsDay && week_number === 52 ? 1 : 0);
  return { week_number, year };
}

/** The current week: that of the coming Saturday (a Saturday is its own week until midnight). */
export function currentWeekKey(now: Date = new Date()): WeekKey {
  return weekKeyOfSaturday(getUpcomingShabbat(now));
}

export interface PickedWeek extends WeekKey {
  shabbat_date: string;
}

/**
 * The week of a day picked in the calendar: the Saturday of the day's Monday-to-Sunday week
 * (for a Sunday, the day before) gives both the key and the date text, so that a holiday on a
 * weekday lands on the same row as that week's Shabbat.
 */
export function weekOfPickedDay(date: Date): PickedWeek {
  const mondayBased = (date.getDay() + 6) % 7;
  const saturday = localDay(date, 5 - mondayBased);
  return { ...weekKeyOfSaturday(saturday), shabbat_date: toDateText(saturday) };
}
