// The calendar's entries against @hebcal/core and the office's examples (Israel schedule).
import { describe, expect, it } from 'vitest';
import { isInWeek, nextEntryIndex } from '../../../web/calendar/calendar-marks';
import type { CalendarEvent } from '../../../web/calendar/calendar-types';
import { buildYearEvents, hebrewYearLetters, parseTypedYear } from '../../../web/calendar/hebrew-year';
import { toDateText, weekOfPickedDay } from '../../../web/data/week-dates';

const NIKUD = /[\u0591-\u05C7]/;
const onDay = (entries: CalendarEvent[], day: string) => entries.filter((e) => toDateText(e.date) === day);
const brief = (e: CalendarEvent) => ({ type: e.type, name: e.name, hebrewDate: e.hebrewDate, weekNumber: e.weekNumber });

describe('a Hebrew year of the calendar', () => {
  const y5786 = buildYearEvents(5786);
  const y5787 = buildYearEvents(5787);

  it.each([
    [
      'a joined portion, named with its maqaf',
      y5786,
      '2026-03-14',
      [{ type: 'parasha', name: 'פָּרָשַׁת וַיַּקְהֵל־פְקוּדֵי', hebrewDate: 'כ״ה אדר תשפ״ו', weekNumber: 11 }],
    ],
    [
      'Rosh Chodesh before the portion on one Shabbat',
      y5786,
      '2025-12-20',
      [
        { type: 'roshChodesh', name: 'רֹאשׁ חוֹדֶשׁ טֵבֵת', hebrewDate: 'ל׳ כסלו תשפ״ו', weekNumber: 51 },
        { type: 'parasha', name: 'פָּרָשַׁת מִקֵּץ', hebrewDate: 'ל׳ כסלו תשפ״ו', weekNumber: 51 },
      ],
    ],
    [
      'the last Saturday before 1 January',
      y5786,
      '2025-12-27',
      [{ type: 'parasha', name: 'פָּרָשַׁת וַיִּגַּשׁ', hebrewDate: 'ז׳ טבת תשפ״ו', weekNumber: 52 }],
    ],
    [
      'the first Saturday after it, in week 1',
      y5786,
      '2026-01-03',
      [{ type: 'parasha', name: 'פָּרָשַׁת וַיְחִי', hebrewDate: 'י״ד טבת תשפ״ו', weekNumber: 1 }],
    ],
    [
      'Yom Kippur, a holiday on a weekday',
      y5786,
      '2025-10-02',
      [{ type: 'holiday', name: 'יוֹם כִּפּוּר', hebrewDate: 'י׳ תשרי תשפ״ו', weekNumber: 40 }],
    ],
    ['a Shabbat of Chol HaMoed', y5786, '2025-10-11', []],
    ['the day before Rosh Hashana', y5786, '2025-09-22', []],
    [
      'the first portion of 5787',
      y5787,
      '2026-09-19',
      [{ type: 'parasha', name: 'פָּרָשַׁת הַאֲזִינוּ', hebrewDate: 'ח׳ תשרי תשפ״ז', weekNumber: 38 }],
    ],
  ])('%s (%s)', (_label, entries, day, expected) => {
    expect(onDay(entries, day).map(brief)).toEqual(expected);
  });

  it('runs from Rosh Hashana to Elul in date order, unpointed Hebrew dates, Saturdays flagged', () => {
    for (const [entries, first, last] of [
      [y5786, '2025-09-23', '2026-09-05'],
      [y5787, '2026-09-12', '2027-09-25'],
    ] as const) {
      expect(toDateText(entries[0].date)).toBe(first);
      expect(toDateText(entries[entries.length - 1].date)).toBe(last);
      for (let i = 1; i < entries.length; i += 1) {
        expect(entries[i].date.getTime()).toBeGreaterThanOrEqual(entries[i - 1].date.getTime());
      }
      for (const entry of entries) {
        expect(entry.hebrewDate, entry.hebrewDate).not.toMatch(NIKUD);
        expect(entry.isShabbat).toBe(entry.date.getDay() === 6);
        expect(entry.date.getHours()).toBe(0);
        if (entry.type === 'parasha') {
          expect(entry.isShabbat).toBe(true);
          expect(entry.name.startsWith('פָּרָשַׁת ')).toBe(true);
        }
      }
    }
    // 5787 is a leap year: Vayakhel and Pekudei are read apart.
    expect(y5787.filter((e) => e.name.includes('וַיַּקְהֵל')).map((e) => e.name)).toEqual(['פָּרָשַׁת וַיַּקְהֵל']);
  });

  it('writes the year in Hebrew numerals without its thousands', () => {
    expect([5786, 5787, 5800, 5700].map(hebrewYearLetters)).toEqual(['תשפ״ו', 'תשפ״ז', 'ת״ת', 'ת״ש']);
  });

  it('marks a December weekday in week 1 with the week its pick selects', () => {
    const [newMoon] = onDay(buildYearEvents(5785), '2024-12-31');
    expect(brief(newMoon)).toMatchObject({ type: 'roshChodesh', weekNumber: 1 });
    expect(newMoon.date.getFullYear()).toBe(2024);
    expect(weekOfPickedDay(newMoon.date)).toEqual({ week_number: 1, year: 2025, shabbat_date: '2025-01-04' });
    expect(isInWeek(newMoon, { week_number: 1, year: 2025 })).toBe(true);
    expect(isInWeek(newMoon, { week_number: 1, year: 2024 })).toBe(false);
  });

  it('marks a Sunday entry with the week of the Saturday before it', () => {
    const [sunday] = onDay(y5786, '2025-12-21');
    expect(isInWeek(sunday, { week_number: 51, year: 2025 })).toBe(true);
    expect(isInWeek(sunday, { week_number: 52, year: 2025 })).toBe(false);
  });

  it('finds the next entry from today: a day with entries, between entries, after the last', () => {
    const at = (day: string) => nextEntryIndex(y5786, new Date(`${day}T15:00:00`));
    expect(y5786[at('2025-12-20')].type).toBe('roshChodesh');
    expect(toDateText(y5786[at('2025-12-22')].date)).toBe('2025-12-27');
    expect(at('2026-09-10')).toBe(-1);
    expect(at('2020-01-01')).toBe(0);
  });

  it.each([
    ['5785', 5785],
    ['  5786', 5786],
    ['5785.9', 5785],
    ['5700', 5700],
    ['6000', 6000],
    ['5699', null],
    ['6001', null],
    ['', null],
    ['abc', null],
    ['-5786', null],
  ])('reads the typed year %j as %s', (text, year) => {
    expect(parseTypedYear(text)).toBe(year);
  });
});
