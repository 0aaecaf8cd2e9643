// Week numbering on local calendar days; this file runs under several time zones (see
// vite.config.ts), among them one that is 14 hours ahead of UTC and one behind it.
import { describe, expect, it } from 'vitest';
import {
  currentWeekKey,
  getUpcomingShabbat,
  getWeekNumber,
  toDateText,
  weekKeyOfSaturday,
  weekOfPickedDay,
} from '../../../web/data/week-dates';

const day = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);

describe(`week numbering in ${Intl.DateTimeFormat().resolvedOptions().timeZone}`, () => {
  it.each([
    ['Sunday 28 December 2025', day(2025, 12, 28), 52],
    ['Monday 29 December 2025', day(2025, 12, 29), 1],
    ['Thursday 1 January 2026', day(2026, 1, 1), 1],
    ['Saturday 2 January 2021', day(2021, 1, 2), 53],
    ['Saturday 3 January 2026', day(2026, 1, 3), 1],
    ['Saturday 1 January 2022', day(2022, 1, 1), 52],
    ['Thursday 31 December 2026', day(2026, 12, 31), 53],
    // After the spring and autumn clock changes of many zones.
    ['Monday 30 March 2026', day(2026, 3, 30), 14],
    ['Sunday 1 November 2026, late', day(2026, 11, 1, 23, 59), 44],
  ])('%s is in week %i', (_label, date, week) => {
    expect(getWeekNumber(date)).toBe(week);
  });

  it('gives every time of a day the number of its midnight', () => {
    for (let d = 1; d <= 366; d += 1) {
      const midnight = day(2026, 1, d);
      for (const hour of [1, 12, 23]) {
        const later = new Date(midnight.getTime());
        later.setHours(hour, 59, 59, 999);
        expect(getWeekNumber(later)).toBe(getWeekNumber(midnight));
      }
    }
  });

  it.each([
    ['a Saturday at 23:59', day(2026, 1, 3, 23, 59), '2026-01-03'],
    ['the following Sunday at 00:00', day(2026, 1, 4), '2026-01-10'],
    ['a Friday', day(2026, 1, 9, 15), '2026-01-10'],
    ['a Wednesday across the year end', day(2025, 12, 31, 8), '2026-01-03'],
  ])('the Saturday on or after %s', (_label, date, saturday) => {
    const result = getUpcomingShabbat(date);
    expect(toDateText(result)).toBe(saturday);
    expect([result.getDay(), result.getHours(), result.getMinutes()]).toEqual([6, 0, 0]);
  });

  it.each([
    ['Sunday 28 December 2025', day(2025, 12, 28, 0, 0), { week_number: 1, year: 2026 }],
    ['Saturday 2 January 2021', day(2021, 1, 2, 23, 59), { week_number: 53, year: 2021 }],
    ['Saturday 27 December 2025 at 23:59', day(2025, 12, 27, 23, 59), { week_number: 52, year: 2025 }],
  ])('the current week on %s', (_label, now, key) => {
    expect(currentWeekKey(now)).toEqual(key);
  });

  it.each([
    ['Saturday 1 January 2028 (ISO week 52 of 2027)', day(2028, 1, 1, 12), { week_number: 52, year: 2027 }],
    ['Saturday 30 December 2028', day(2028, 12, 30, 12), { week_number: 52, year: 2028 }],
    ['Saturday 1 January 2022', day(2022, 1, 1), { week_number: 52, year: 2021 }],
    ['Saturday 25 December 2021', day(2021, 12, 25), { week_number: 51, year: 2021 }],
  ])('the week of %s', (_label, saturday, key) => {
    expect(weekKeyOfSaturday(saturday)).toEqual(key);
  });

  it('gives no two Saturdays one key and keys every Saturday but 1 January in week 52 by its own year', () => {
    const seen = new Map<string, string>();
    const moved: string[] = [];
    const nextWeek = (d: Date) => day(d.getFullYear(), d.getMonth() + 1, d.getDate() + 7);
    for (let saturday = day(2000, 1, 1); saturday.getFullYear() < 2100; saturday = nextWeek(saturday)) {
      const key = weekKeyOfSaturday(saturday);
      const text = `${key.week_number}/${key.year}`;
      expect(seen.get(text), text).toBeUndefined();
      seen.set(text, toDateText(saturday));
      if (key.year !== saturday.getFullYear()) moved.push(toDateText(saturday));
      else expect(key.week_number).toBe(getWeekNumber(saturday));
    }
    expect(moved).toEqual(
      [2000, 2011, 2022, 2028, 2039, 2050, 2056, 2067, 2078, 2084, 2095].map((y) => `${y}-01-01`),
    );
  });

  it('writes the local calendar date', () => {
    expect(toDateText(day(2026, 1, 3))).toBe('2026-01-03');
    expect(toDateText(day(2026, 1, 3, 23, 59))).toBe('2026-01-03');
  });

  it.each([
    ['a holiday on a Tuesday', day(2025, 12, 30), { week_number: 1, year: 2026, shabbat_date: '2026-01-03' }],
    ['a Sunday (its Monday-to-Sunday week ends that day)', day(2026, 1, 4), { week_number: 1, year: 2026, shabbat_date: '2026-01-03' }],
    ['a Sunday whose Saturday is in the year before', day(2023, 1, 1), { week_number: 52, year: 2022, shabbat_date: '2022-12-31' }],
    ['a Saturday', day(2021, 1, 2, 18), { week_number: 53, year: 2021, shabbat_date: '2021-01-02' }],
  ])('a calendar pick of %s gives the week of its Saturday', (_label, date, week) => {
    expect(weekOfPickedDay(date)).toEqual(week);
  });
});
