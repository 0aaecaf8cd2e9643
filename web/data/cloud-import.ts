// Replacing the local members, mitzvot and purchases with a downloaded data set. Everything runs
// as one transaction: a statement the database refuses leaves the local data as it was.
import { getDb } from './database';
import type { BatchStatement, SqlValue } from '../host-api/sql';
import { downloadedForStatements } from './sync-marks';
import type { CloudDataSet } from './cloud-data-set';

type Row = Record<string, unknown>;

export const INSERT_MEMBER = `INSERT OR REPLACE INTO members (id, code, first_name, last_name, phone, email, notes, notification_preferences, created_at, updated_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)`;

export const INSERT_TICKET = `INSERT OR REPLACE INTO tickets (id, code, name, price, notes, created_at, available_on_holidays, holidays_only)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8)`;

// A week the local database has already keeps its local names, dates and flags.
export const INSERT_WEEK = `INSERT INTO weeks (week_number, year, parasha_name_he, parasha_name_en, parasha_ref, shabbat_date, is_current, event_type, holiday_name_he, holiday_name_en)
  SELECT $1, $2, $3, $4, $5, $6, $7, $8, $9, $10
  WHERE NOT EXISTS (SELECT 1 FROM weeks WHERE week_number = $1 AND year = $2)`;

export const INSERT_LINK = `INSERT OR REPLACE INTO links (id, member_id, ticket_id, week_number, year, bid_price, payment_status, reminder_sent_at, linked_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)`;

export const CLEAR_STATEMENTS: BatchStatement[] = [
  { query: 'DELETE FROM links' },
  { query: 'DELETE FROM members' },
  { query: 'DELETE FROM tickets' },
];

/** A value as the SQL plugin binds it: missing becomes null, a flag 1 or 0. */
export function sqlValue(value: unknown): SqlValue {
  if (value === undefined || value === null) return null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'number' || typeof value === 'string') return value;
  return JSON.stringify(value);
}

/** The row's values of these fields, in order, as the SQL plugin binds them. */
export const fieldValues = (row: Row, fields: string[]) => fields.map((f) => sqlValue(row[f]));
const orDefault = (value: unknown, fallback: SqlValue) =>
  value === undefined || value === null ? fallback : sqlValue(value);

export function memberStatement(m: Row): BatchStatement {
  return {
    query: INSERT_MEMBER,
    values: fieldValues(m, [
      'id',
      'code',
      'first_name',
      'last_name',
      'phone',
      'email',
      'notes',
      'notification_preferences',
      'created_at',
      'updated_at',
    ]),
  };
}

function ticketStatement(t: Row): BatchStatement {
  return {
    query: INSERT_TICKET,
    values: [
      ...fieldValues(t, ['id', 'code', 'name', 'price', 'notes', 'created_at']),
      orDefault(t.available_on_holidays, 1),
      orDefault(t.holidays_only, 0),
    ],
  };
}

function weekStatement(w: Row): BatchStatement {
  return {
    query: INSERT_WEEK,
    values: fieldValues(w, [
      'week_number',
      'year',
      'parasha_name_he',
      'parasha_name_en',
      'parasha_ref',
      'shabbat_date',
      'is_current',
      'event_type',
      'holiday_name_he',
      'holiday_name_en',
    ]),
  };
}

function linkStatement(l: Row): BatchStatement {
  const price = l.bid_price === undefined || l.bid_price === null || l.bid_price === 0 ? 0 : l.bid_price;
  const status =
    l.payment_status === undefined || l.payment_status === null || l.payment_status === ''
      ? 'unpaid'
      : l.payment_status;
  return {
    query: INSERT_LINK,
    values: [
      ...fieldValues(l, ['id', 'member_id', 'ticket_id', 'week_number', 'year']),
      sqlValue(price),
      sqlValue(status),
      sqlValue(l.reminder_sent_at),
      sqlValue(l.linked_at),
    ],
  };
}

const listOf = (list: Row[] | undefined): Row[] => (Array.isArray(list) ? list : []);

/** The statements of an import, in the order they run. */
export function importStatements(
  data: CloudDataSet,
  clearFirst: boolean,
  account: string | null,
): BatchStatement[] {
  return [
    ...(clearFirst ? CLEAR_STATEMENTS : []),
    ...listOf(data.members).map(memberStatement),
    ...listOf(data.tickets).map(ticketStatement),
    ...listOf(data.weeks).map(weekStatement),
    ...listOf(data.links).map(linkStatement),
    // A replacing import makes the local data that account's copy, with nothing left to upload.
    ...(clearFirst ? downloadedForStatements(account) : []),
  ];
}

/**
 * Writes the data set into the local database in one transaction. With `clearFirst` the local
 * members, mitzvot and purchases are replaced (weeks and settings stay) and the data is
 * recorded as `account`'s. Rejects with the database's error, changing nothing.
 */
export async function importCloudData(
  data: CloudDataSet,
  clearFirst = false,
  account: string | null = null,
): Promise<void> {
  const links = listOf(data.links);
  if (clearFirst) console.log('Clearing local data before import...');
  console.log(
    '[importCloudData] Links bid_prices|status:',
    links.map((l) => `id:${l.id}=>₪${l.bid_price}|${l.payment_status}`).join(', '),
  );
  const db = await getDb();
  await db.executeBatch(importStatements(data, clearFirst, account));
  if (clearFirst) console.log('Local data cleared');
  console.log(`Imported ${links.length} links from cloud`);
}

/** Removes the local purchases, members and mitzvot (in that order), together. */
export async function clearLocalData(): Promise<void> {
  console.log('Clearing local data before import...');
  const db = await getDb();
  await db.executeBatch(CLEAR_STATEMENTS);
  console.log('Local data cleared');
}
