// Generates a large congregation into the database behind the page's SQL handle: members,
// mitzvot, ten years of weekly rows and sales. Deterministic (fixed seed), so runs compare.
import type { BatchStatement, Database, SqlValue } from '../../web/host-api/sql';
import { getWeekNumber, toDateText } from '../../web/data/week-dates';

export interface CongregationSize {
  members: number;
  mitzvot: number;
  years: number;
  /** Share of the mitzvot sold in a week. */
  soldShare: number;
}

export const LARGE_CONGREGATION: CongregationSize = {
  members: 3000,
  mitzvot: 400,
  years: 10,
  soldShare: 0.75,
};

export interface GeneratedWeek {
  week_number: number;
  year: number;
}

// mulberry32: small, fast, good enough for test data.
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const FIRST = ['אברהם', 'יצחק', 'יעקב', 'משה', 'דוד', 'שרה', 'רבקה', 'Avi', 'Dan', 'Noa', 'Yael', 'Eli'];
const LAST = ['כהן', 'לוי', 'מזרחי', 'פרץ', 'ביטון', 'Cohen', 'Levi', 'Friedman', 'Katz', 'Azulai'];

/** Multi-row INSERTs of at most `perStatement` rows each. */
function inserts(
  table: string,
  columns: string[],
  rows: SqlValue[][],
  perStatement = 400,
): BatchStatement[] {
  const statements: BatchStatement[] = [];
  for (let start = 0; start < rows.length; start += perStatement) {
    const chunk = rows.slice(start, start + perStatement);
    let n = 0;
    const tuples = chunk.map(() => `(${columns.map(() => `$${++n}`).join(', ')})`);
    statements.push({
      query: `INSERT INTO ${table} (${columns.join(', ')}) VALUES ${tuples.join(', ')}`,
      values: chunk.flat(),
    });
  }
  return statements;
}

/** Fills an empty, migrated database; answers the generated weeks, oldest first. */
export async function generateCongregation(
  db: Database,
  size: CongregationSize,
  lastSaturday: Date,
): Promise<{ weeks: GeneratedWeek[]; sales: number }> {
  const next = random(20260103);
  const pick = <T>(list: readonly T[]) => list[Math.floor(next() * list.length)];

  const members: SqlValue[][] = [];
  for (let i = 1; i <= size.members; i += 1) {
    const phone = next() < 0.8 ? `05${Math.floor(next() * 1e8).toString().padStart(8, '0')}` : null;
    const email = next() < 0.6 ? `member${i}@example.test` : null;
    members.push([i, String(i), pick(FIRST), pick(LAST), phone, email]);
  }
  const tickets: SqlValue[][] = [];
  for (let i = 1; i <= size.mitzvot; i += 1) {
    tickets.push([i, String(i), `מצווה ${i}`, Math.round(next() * 500)]);
  }

  const weeks: GeneratedWeek[] = [];
  const weekRows: SqlValue[][] = [];
  const links: SqlValue[][] = [];
  const totalWeeks = size.years * 52;
  for (let w = totalWeeks - 1; w >= 0; w -= 1) {
    const saturday = new Date(
      lastSaturday.getFullYear(),
      lastSaturday.getMonth(),
      lastSaturday.getDate() - 7 * w,
    );
    const key = { week_number: getWeekNumber(saturday), year: saturday.getFullYear() };
    if (weeks.some((k) => k.week_number === key.week_number && k.year === key.year)) continue;
    weeks.push(key);
    weekRows.push([key.week_number, key.year, `פרשה ${key.week_number}`, toDateText(saturday)]);
    const soldAt = `${toDateText(saturday)} 09:00:00`;
    for (let t = 1; t <= size.mitzvot; t += 1) {
      if (next() >= size.soldShare) continue;
      const member = 1 + Math.floor(next() * size.members);
      const price = Math.round(next() * 500);
      links.push([member, t, key.week_number, key.year, price, next() < 0.7 ? 'paid' : 'unpaid', soldAt]);
    }
  }

  await db.executeBatch([
    ...inserts('members', ['id', 'code', 'first_name', 'last_name', 'phone', 'email'], members),
    ...inserts('tickets', ['id', 'code', 'name', 'price'], tickets),
    ...inserts('weeks', ['week_number', 'year', 'parasha_name_he', 'shabbat_date'], weekRows),
  ]);
  const linkColumns = ['member_id', 'ticket_id', 'week_number', 'year', 'bid_price', 'payment_status', 'linked_at'];
  const perTransaction = 20_000;
  for (let start = 0; start < links.length; start += perTransaction) {
    await db.executeBatch(inserts('links', linkColumns, links.slice(start, start + perTransaction)));
  }
  return { weeks, sales: links.length };
}
