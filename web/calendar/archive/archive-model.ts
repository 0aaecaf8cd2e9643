// The archive's figures: each week's buyers, counts and totals, the order of the cards, and the
// buyers who still owe over the whole year.
import type { TicketWithPurchaser, Week } from '../../data/types';
import type { UnpaidMember } from '../../email/reminder-types';

/** One buyer within one week. */
export interface MemberGroup {
  memberId: number;
  memberName: string;
  firstName: string;
  lastName: string;
  phone: string | null;
  email: string | null;
  mitzvot: TicketWithPurchaser[];
  totalPrice: number;
  paidAmount: number;
  unpaidAmount: number;
  allPaid: boolean;
}

/** One week's card. */
export interface ArchiveWeek
  extends Pick<
    Week,
    | 'id'
    | 'week_number'
    | 'year'
    | 'parasha_name_he'
    | 'parasha_name_en'
    | 'parasha_ref'
    | 'shabbat_date'
    | 'created_at'
  > {
  memberGroups: MemberGroup[];
  totalAmount: number;
  paidAmount: number;
  unpaidCount: number;
  mitzvotCount: number;
  membersCount: number;
}

const isPaid = (row: TicketWithPurchaser) => row.payment_status === 'paid';
const price = (row: TicketWithPurchaser) => row.bid_price ?? 0;
const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);

/** A name split at its first blank: the first word, and the rest unchanged. */
export function splitName(name: string): { firstName: string; lastName: string } {
  const blank = name.indexOf(' ');
  return blank < 0
    ? { firstName: name, lastName: '' }
    : { firstName: name.slice(0, blank), lastName: name.slice(blank + 1) };
}

/** The week's sold rows grouped by buyer, buyers in the order of their first row. */
export function groupBuyers(rows: readonly TicketWithPurchaser[]): MemberGroup[] {
  const byMember = new Map<number, TicketWithPurchaser[]>();
  for (const row of rows) {
    if (row.purchaser_id === null || row.purchaser_id === undefined) continue;
    const list = byMember.get(row.purchaser_id);
    if (list) list.push(row);
    else byMember.set(row.purchaser_id, [row]);
  }
  return [...byMember].map(([memberId, mitzvot]) => {
    const first = mitzvot[0];
    const memberName = first.purchaser_name ?? '';
    return {
      memberId,
      memberName,
      ...splitName(memberName),
      phone: first.purchaser_phone,
      email: first.purchaser_email,
      mitzvot,
      totalPrice: sum(mitzvot.map(price)),
      paidAmount: sum(mitzvot.filter(isPaid).map(price)),
      unpaidAmount: sum(mitzvot.filter((row) => !isPaid(row)).map(price)),
      allPaid: mitzvot.every(isPaid),
    };
  });
}

export function makeArchiveWeek(week: Week, rows: readonly TicketWithPurchaser[]): ArchiveWeek {
  const memberGroups = groupBuyers(rows);
  return {
    id: week.id,
    week_number: week.week_number,
    year: week.year,
    parasha_name_he: week.parasha_name_he,
    parasha_name_en: week.parasha_name_en,
    parasha_ref: week.parasha_ref,
    shabbat_date: week.shabbat_date,
    created_at: week.created_at,
    memberGroups,
    totalAmount: sum(memberGroups.map((g) => g.totalPrice)),
    paidAmount: sum(memberGroups.map((g) => g.paidAmount)),
    unpaidCount: memberGroups.filter((g) => !g.allPaid).length,
    mitzvotCount: sum(memberGroups.map((g) => g.mitzvot.length)),
    membersCount: memberGroups.length,
  };
}

/** The name cards are opened and closed by. */
export function weekTitle(week: ArchiveWeek): string {
  return week.parasha_name_he || week.parasha_name_en || `שבוע ${week.week_number}`;
}

/** Paid share of the week's total in whole percent; 100 for a week whose total is 0. */
export function collectionPercent(week: Pick<ArchiveWeek, 'totalAmount' | 'paidAmount'>): number {
  return week.totalAmount === 0 ? 100 : Math.round((week.paidAmount / week.totalAmount) * 100);
}

export function isHolidayWeek(week: ArchiveWeek): boolean {
  return /חג|פורים|חנוכה/.test(weekTitle(week));
}

export const isEmptyWeek = (week: ArchiveWeek) => week.membersCount === 0;

/**
 * Newest first: weeks with a date by date, and weeks without one placed among them by week
 * number. Comparing a dated and an undated week by number and two dated ones by date is not a
 * consistent order in every case, so the dated weeks are ordered first and the undated ones are
 * merged in by week number; ties keep the order in which the weeks came.
 */
export function newestFirst(weeks: readonly ArchiveWeek[]): ArchiveWeek[] {
  const indexed = weeks.map((week, index) => ({ week, index }));
  const tieBreak = (a: { index: number }, b: { index: number }) => a.index - b.index;
  const dated = indexed
    .filter(({ week }) => week.shabbat_date)
    .sort((a, b) => (b.week.shabbat_date! < a.week.shabbat_date! ? -1 : b.week.shabbat_date! > a.week.shabbat_date! ? 1 : tieBreak(a, b)));
  const undated = indexed
    .filter(({ week }) => !week.shabbat_date)
    .sort((a, b) => b.week.week_number - a.week.week_number || tieBreak(a, b));
  const merged: ArchiveWeek[] = [];
  let d = 0;
  let u = 0;
  while (d < dated.length || u < undated.length) {
    const takeDated =
      u >= undated.length ||
      (d < dated.length &&
        (dated[d].week.week_number - undated[u].week.week_number || tieBreak(undated[u], dated[d])) > 0);
    merged.push(takeDated ? dated[d++].week : undated[u++].week);
  }
  return merged;
}

/**
 * The card opened after a load: the first week that has buyers who owe, else the newest week,
 * each only by its Hebrew name; otherwise the card open before stays open.
 */
export function openTitleAfterLoad(weeks: readonly ArchiveWeek[], previous: string | null): string | null {
  const owing = weeks.find((week) => week.unpaidCount > 0);
  if (owing?.parasha_name_he) return owing.parasha_name_he;
  if (weeks[0]?.parasha_name_he) return weeks[0].parasha_name_he;
  return previous;
}

/** The year's buyers who owe, once each with the sum over the weeks, in card order. */
export function owingBuyers(weeks: readonly ArchiveWeek[]): UnpaidMember[] {
  const byMember = new Map<number, UnpaidMember>();
  for (const week of weeks) {
    for (const group of week.memberGroups) {
      if (group.allPaid) continue;
      const unpaidNames = group.mitzvot.filter((t) => !isPaid(t)).map((t) => t.name);
      const known = byMember.get(group.memberId);
      if (known) {
        known.amount += group.unpaidAmount;
        known.mitzvotNames.push(...unpaidNames);
        continue;
      }
      byMember.set(group.memberId, {
        id: group.memberId,
        firstName: group.firstName,
        lastName: group.lastName,
        amount: group.unpaidAmount,
        email: group.email || undefined,
        phone: group.phone || undefined,
        mitzvotNames: unpaidNames,
      });
    }
  }
  return [...byMember.values()];
}

/** The years offered: those with purchases, this year and the two before it, newest first. */
export function yearChoices(weeks: readonly Week[], currentYear: number): number[] {
  const years = new Set([currentYear, currentYear - 1, currentYear - 2, ...weeks.map((week) => week.year)]);
  return [...years].sort((a, b) => b - a);
}
