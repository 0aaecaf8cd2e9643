// The archive's figures from a week's rows, the order of its cards and the year's owing buyers.
import { describe, expect, it } from 'vitest';
import { initials } from '../../../web/data/member-name';
import {
  collectionPercent,
  groupBuyers,
  isHolidayWeek,
  makeArchiveWeek,
  newestFirst,
  openTitleAfterLoad,
  owingBuyers,
  yearChoices,
  type ArchiveWeek,
} from '../../../web/calendar/archive/archive-model';
import { yearLabel, yearOptionText } from '../../../web/calendar/archive/year-label';
import type { TicketWithPurchaser, Week } from '../../../web/data/types';

let nextLink = 1;
function row(name: string, buyer?: [number, string], bid_price: number | null = 0, payment_status: string | null = 'unpaid') {
  const sold = buyer !== undefined;
  return {
    id: nextLink,
    code: String(nextLink),
    name,
    price: 0,
    created_at: '',
    notes: null,
    available_on_holidays: 1,
    holidays_only: 0,
    purchaser_id: sold ? buyer[0] : null,
    purchaser_name: sold ? buyer[1] : null,
    purchaser_phone: sold ? `050-${buyer[0]}` : null,
    purchaser_email: sold && buyer[0] % 2 ? `m${buyer[0]}@example.test` : null,
    bid_price: sold ? bid_price : null,
    link_id: sold ? nextLink++ : null,
    payment_status: sold ? payment_status : null,
    reminder_sent_at: null,
  } satisfies TicketWithPurchaser;
}

function week(week_number: number, shabbat_date: string | null, parasha_name_he: string | null = null, extra: Partial<Week> = {}): Week {
  return {
    id: week_number,
    week_number,
    year: 2025,
    parasha_name_he,
    parasha_name_en: null,
    parasha_ref: null,
    shabbat_date,
    is_current: 0,
    created_at: '',
    event_type: 'shabbat',
    holiday_name_he: null,
    holiday_name_en: null,
    ...extra,
  };
}

const AVI: [number, string] = [1, 'אבי כהן'];
const DAN: [number, string] = [2, 'דן בן דוד לוי'];
const NOA: [number, string] = [3, 'נועה'];

describe('archive figures', () => {
  it('groups the sold rows by buyer with totals, paid and unpaid sums', () => {
    const rows = [
      row('גלילה'),
      row('הגבהה', AVI, 120, 'paid'),
      row('מפטיר', DAN, 250, ''),
      row('מפטיר', AVI, 250, 'unpaid'),
      row('פתיחה', NOA, null, 'paid'),
      row('שלישי', DAN, 100, 'paid'),
    ];
    const groups = groupBuyers(rows);
    expect(
      groups.map((g) => [g.memberId, g.firstName, g.lastName, g.mitzvot.map((m) => m.name), g.totalPrice, g.paidAmount, g.unpaidAmount, g.allPaid]),
    ).toEqual([
      [1, 'אבי', 'כהן', ['הגבהה', 'מפטיר'], 370, 120, 250, false],
      [2, 'דן', 'בן דוד לוי', ['מפטיר', 'שלישי'], 350, 100, 250, false],
      [3, 'נועה', '', ['פתיחה'], 0, 0, 0, true],
    ]);
    expect(initials(groups[2])).toBe('נ');
    expect(groups[0]).toMatchObject({ phone: '050-1', email: 'm1@example.test' });

    const card = makeArchiveWeek(week(2, '2025-01-11', 'ויחי'), rows);
    expect(card).toMatchObject({ totalAmount: 720, paidAmount: 220, unpaidCount: 2, mitzvotCount: 5, membersCount: 3 });
    // One mitzva bought by two members counts twice.
    expect(collectionPercent(card)).toBe(31);
  });

  it.each([
    ['no purchases', 0, 0, 100],
    ['all of a zero total', 0, 0, 100],
    ['a half rounds up', 200, 1, 1],
    ['nothing paid', 90, 0, 0],
    ['all paid', 90, 90, 100],
  ])('collection percentage: %s', (_label, totalAmount, paidAmount, percent) => {
    expect(collectionPercent({ totalAmount, paidAmount })).toBe(percent);
  });

  it('tells holiday weeks by their title', () => {
    const card = (w: Week) => makeArchiveWeek(w, []);
    expect(isHolidayWeek(card(week(40, null, 'חג הסוכות')))).toBe(true);
    expect(isHolidayWeek(card(week(11, null, null, { parasha_name_en: 'Purim', holiday_name_he: 'פורים' })))).toBe(false);
    expect(isHolidayWeek(card(week(51, null, 'מקץ - חנוכה')))).toBe(true);
    expect(isHolidayWeek(card(week(3, null, 'שמות')))).toBe(false);
  });

  it('orders newest first: dated weeks by date, undated ones merged in by week number', () => {
    const cards = [
      week(5, '2025-02-01', 'משפטים'),
      week(30, null),
      week(2, '2025-01-11', 'ויחי'),
      week(51, '2025-12-20', 'מקץ'),
      week(3, null, 'שמות'),
      week(2, '2025-01-11', 'ויחי שני'),
    ].map((w) => makeArchiveWeek(w, []));
    expect(newestFirst(cards).map((c) => `${c.week_number}:${c.parasha_name_he}`)).toEqual([
      '51:מקץ',
      '30:null',
      '5:משפטים',
      '3:שמות',
      '2:ויחי',
      '2:ויחי שני',
    ]);
  });

  it('opens the first week with buyers who owe, else the newest, only by a Hebrew name', () => {
    const owing = [row('מפטיר', AVI, 10)];
    const paid = [row('מפטיר', AVI, 10, 'paid')];
    const card = (w: Week, rows: TicketWithPurchaser[]) => makeArchiveWeek(w, rows);
    const newest = card(week(9, '2025-03-01', 'ויקהל'), paid);
    expect(openTitleAfterLoad([newest, card(week(8, '2025-02-22', 'כי תשא'), owing)], null)).toBe('כי תשא');
    const englishOnly = card(week(8, '2025-02-22', null, { parasha_name_en: 'Ki Tisa' }), owing);
    expect(openTitleAfterLoad([newest, englishOnly], null)).toBe('ויקהל');
    expect(openTitleAfterLoad([englishOnly], 'שמות')).toBe('שמות');
    expect(openTitleAfterLoad([], null)).toBeNull();
  });

  it("sums a buyer's debts over the year under the newest week's details", () => {
    const weeks: ArchiveWeek[] = [
      makeArchiveWeek(week(9, '2025-03-01', 'ויקהל'), [row('מפטיר', [1, 'אבי לוי'], 100), row('גלילה', NOA, 5, 'paid')]),
      makeArchiveWeek(week(8, '2025-02-22', 'כי תשא'), [row('מפטיר', AVI, 50), row('הגבהה', DAN, 30, '')]),
    ];
    expect(owingBuyers(weeks)).toEqual([
      { id: 1, firstName: 'אבי', lastName: 'לוי', amount: 150, email: 'm1@example.test', phone: '050-1', mitzvotNames: ['מפטיר', 'מפטיר'] },
      { id: 2, firstName: 'דן', lastName: 'בן דוד לוי', amount: 30, email: undefined, phone: '050-2', mitzvotNames: ['הגבהה'] },
    ]);
  });

  it('offers the years with purchases, this year and the two before it, newest first', () => {
    expect(yearChoices([], 2026)).toEqual([2026, 2025, 2024]);
    expect(yearChoices([week(2, null, null, { year: 2019 }), week(3, null, null, { year: 2025 })], 2026)).toEqual([
      2026, 2025, 2024, 2019,
    ]);
  });

  it.each([
    [2026, 'תשפ"ו', 'תשפ"ו (2025-2026)'],
    [2025, 'תשפ"ה', 'תשפ"ה (2024-2025)'],
    [2024, 'תשפ"ד', 'תשפ"ד (2023-2024)'],
    [2023, 'תשפ"ג', 'תשפ"ג (2022-2023)'],
    [2040, 'ת"ת', 'ת"ת (2039-2040)'],
    [2019, 'תשע"ט', 'תשע"ט (2018-2019)'],
  ])('labels %i as %s', (year, label, option) => {
    expect(yearLabel(year)).toBe(label);
    expect(yearOptionText(year)).toBe(option);
  });
});
