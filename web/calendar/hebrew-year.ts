// One Hebrew year as the calendar sidebar lists it: weekly portions, holidays and new months in
// the Israel schedule, named and dated by @hebcal/core.
import { HDate, HebrewCalendar, flags } from '@hebcal/core';
import { getWeekNumber } from '../data/week-dates';
import type { CalendarEvent } from './calendar-types';

const HOLIDAY_FLAGS = flags.CHAG | flags.MAJOR_FAST | flags.YOM_TOV_ENDS;

export const FIRST_TYPED_YEAR = 5700;
export const LAST_TYPED_YEAR = 6000;

/** The Hebrew year of today's date. */
export function currentHebrewYear(): number {
  return new HDate().getFullYear();
}

/** The year in Hebrew numerals as the library writes it (5786 -> תשפ״ו). */
export function hebrewYearLetters(year: number): string {
  const words = new HDate(1, 'Tishrei', year).renderGematriya().split(' ');
  return words[words.length - 1] || String(year);
}

function entryType(mask: number): CalendarEvent['type'] | null {
  if (mask & flags.PARSHA_HASHAVUA) return 'parasha';
  if (mask & HOLIDAY_FLAGS) return 'holiday';
  if (mask & flags.ROSH_CHODESH) return 'roshChodesh';
  return null;
}

/** The entries of Hebrew year `year`, earliest first (same-day entries in the library's order). */
export function buildYearEvents(year: number): CalendarEvent[] {
  const events = HebrewCalendar.calendar({ year, isHebrewYear: true, sedrot: true, il: true, locale: 'he' });
  const entries: CalendarEvent[] = [];
  for (const event of events) {
    const type = entryType(event.getFlags());
    if (!type) continue;
    const hebrew = event.getDate();
    const greg = hebrew.greg();
    const date = new Date(greg.getFullYear(), greg.getMonth(), greg.getDate());
    entries.push({
      date,
      hebrewDate: hebrew.renderGematriya(true),
      name: event.render('he'),
      type,
      isShabbat: date.getDay() === 6,
      weekNumber: getWeekNumber(date),
    });
  }
  // Array sort is stable, so entries of one day keep the library's order.
  return entries.sort((a, b) => a.date.getTime() - b.date.getTime());
}

/**
 * The year typed in the year field: the digits at its start (after blanks), when they make a
 * year from 5700 to 6000; otherwise null.
 */
export function parseTypedYear(text: string): number | null {
  const digits = /^\s*(\d+)/.exec(text);
  if (!digits) return null;
  const year = Number(digits[1]);
  return year >= FIRST_TYPED_YEAR && year <= LAST_TYPED_YEAR ? year : null;
}
