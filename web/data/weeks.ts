// Rows of the `weeks` table: a week's parasha names and date, keyed by its WeekKey.
import { getDb } from './database';
import { fetchParasha } from './parasha';
import type { Week } from './types';
import { getUpcomingShabbat, toDateText, weekKeyOfSaturday } from './week-dates';

const SELECT_WEEK = 'SELECT * FROM weeks WHERE week_number = $1 AND year = $2';

export const GET_WEEKS_WITH_LINKS = `SELECT w.* FROM weeks w
  WHERE EXISTS (SELECT 1 FROM links l WHERE l.week_number = w.week_number AND l.year = w.year)
  ORDER BY w.year DESC, w.week_number DESC`;

export async function getWeek(weekNumber: number, year: number): Promise<Week | null> {
  const db = await getDb();
  const rows = await db.select<Week>(SELECT_WEEK, [weekNumber, year]);
  return rows[0] ?? null;
}

function givenOrNull(value: string | null | undefined): string | null {
  return value === undefined || value === null || value === '' ? null : value;
}

/**
 * Creates the week's row, or fills in the values given (empty texts count as not given) on the
 * existing one. Never clears a value. When another caller inserts the same week first, the
 * values are applied to that row instead.
 */
export async function upsertWeek(
  weekNumber: number,
  year: number,
  nameHe?: string | null,
  nameEn?: string | null,
  ref?: string | null,
  shabbatDate?: string | null,
): Promise<Week> {
  const db = await getDb();
  const values = [nameHe, nameEn, ref, shabbatDate].map(givenOrNull);
  const existing = await db.select<Week>(SELECT_WEEK, [weekNumber, year]);
  if (existing.length === 0) {
    const inserted = await db.execute(
      `INSERT INTO weeks (week_number, year, parasha_name_he, parasha_name_en, parasha_ref, shabbat_date)
       VALUES ($1, $2, $3, $4, $5, $6)
       ON CONFLICT(week_number, year) DO NOTHING`,
      [weekNumber, year, ...values],
    );
    if (inserted.rowsAffected > 0) {
      const rows = await db.select<Week>(SELECT_WEEK, [weekNumber, year]);
      return rows[0];
    }
  }
  if (values.some((value) => value !== null)) {
    await db.execute(
      `UPDATE weeks SET
         parasha_name_he = COALESCE($3, parasha_name_he),
         parasha_name_en = COALESCE($4, parasha_name_en),
         parasha_ref = COALESCE($5, parasha_ref),
         shabbat_date = COALESCE($6, shabbat_date)
       WHERE week_number = $1 AND year = $2`,
      [weekNumber, year, ...values],
    );
  }
  const rows = await db.select<Week>(SELECT_WEEK, [weekNumber, year]);
  return rows[0];
}

/** Marks the week as the current one; every other row is unmarked. */
export async function setCurrentWeek(weekNumber: number, year: number): Promise<void> {
  const db = await getDb();
  await db.execute('UPDATE weeks SET is_current = 0');
  await db.execute('UPDATE weeks SET is_current = 1 WHERE week_number = $1 AND year = $2', [
    weekNumber,
    year,
  ]);
}

/**
 * The row of the current week (that of the coming Saturday), created or completed first, and
 * marked current. A row that already has its Hebrew parasha name is taken as it is.
 */
export async function ensureCurrentWeek(): Promise<Week> {
  const saturday = getUpcomingShabbat(new Date());
  const key = weekKeyOfSaturday(saturday);
  const db = await getDb();
  const rows = await db.select<Week>(SELECT_WEEK, [key.week_number, key.year]);
  let week: Week;
  if (rows.length > 0 && rows[0].parasha_name_he) {
    week = rows[0];
  } else {
    const parasha = await fetchParasha(saturday);
    week = await upsertWeek(
      key.week_number,
      key.year,
      parasha?.nameHe,
      parasha?.nameEn,
      parasha?.ref,
      toDateText(saturday),
    );
  }
  await setCurrentWeek(key.week_number, key.year);
  return week;
}

/** The weeks that have at least one purchase, newest first. */
export async function getWeeksWithLinks(): Promise<Week[]> {
  const db = await getDb();
  return db.select<Week>(GET_WEEKS_WITH_LINKS);
}
