// The start-up sequence: brings any earlier form of the database file to the current one.
// Every step tests before it acts or is harmless when repeated, so it runs at every start.
import type { Database } from '../host-api/sql';
import {
  CREATE_LINKS,
  CREATE_LINKS_NEW,
  CREATE_LINKS_WEEK_INDEX,
  CREATE_MEMBERS,
  CREATE_MEMBERS_NAME_INDEX,
  CREATE_SETTINGS,
  CREATE_TICKETS,
  CREATE_WEEKS,
} from './schema';
import { currentWeekKey } from './week-dates';

async function tableExists(db: Database, table: string): Promise<boolean> {
  const rows = await db.select("SELECT name FROM sqlite_master WHERE type = 'table' AND name = $1", [
    table,
  ]);
  return rows.length > 0;
}

// Table names below are fixed texts of this module, never outside input.
async function columnsOf(db: Database, table: string): Promise<Set<string>> {
  const rows = await db.select<{ name: string }>(`PRAGMA table_info(${table})`);
  return new Set(rows.map((row) => row.name));
}

async function hasColumn(db: Database, table: string, column: string): Promise<boolean> {
  return (await columnsOf(db, table)).has(column);
}

/** Adds, in order, each column the table lacks. Names and types are this module's own texts. */
async function addMissingColumns(db: Database, table: string, columns: [string, string][]) {
  const present = await columnsOf(db, table);
  for (const [column, type] of columns) {
    if (!present.has(column)) await db.execute(`ALTER TABLE ${table} ADD COLUMN ${column} ${type}`);
  }
}

// Legacy `links` rows carry no week: they are filed under the week current at the migration,
// the same key every sale made now gets.
function legacyWeekValues(): [number, number] {
  const key = currentWeekKey();
  return [key.week_number, key.year];
}

async function rebuildLinksWithWeeks(db: Database): Promise<void> {
  await db.execute(CREATE_LINKS_NEW);
  // Rows whose member or mitzva no longer exists could not satisfy the foreign keys of the new
  // table and would stop every start; they are left behind.
  await db.execute(
    `INSERT OR IGNORE INTO links_new (id, member_id, ticket_id, linked_at, week_number, year)
     SELECT id, member_id, ticket_id, linked_at, $1, $2 FROM links
     WHERE member_id IN (SELECT id FROM members) AND ticket_id IN (SELECT id FROM tickets)`,
    legacyWeekValues(),
  );
  await db.execute('DROP TABLE links');
  await db.execute('ALTER TABLE links_new RENAME TO links');
}

export async function runStartupSequence(db: Database): Promise<void> {
  if (await tableExists(db, 'envelopes')) {
    await db.execute('DROP TABLE IF EXISTS links');
    await db.execute('DROP TABLE IF EXISTS envelopes');
    await db.execute('DROP TABLE IF EXISTS tickets');
  }

  await db.execute(CREATE_MEMBERS);
  if (!(await hasColumn(db, 'members', 'notification_preferences'))) {
    await db.execute('ALTER TABLE members ADD COLUMN notification_preferences TEXT');
  }

  if ((await tableExists(db, 'tickets')) && !(await hasColumn(db, 'tickets', 'name'))) {
    await db.execute('DROP TABLE IF EXISTS links');
    await db.execute('DROP TABLE IF EXISTS tickets');
  }
  await db.execute(CREATE_TICKETS);
  await addMissingColumns(db, 'tickets', [
    ['available_on_holidays', 'INTEGER DEFAULT 1'],
    ['holidays_only', 'INTEGER DEFAULT 0'],
  ]);

  if ((await tableExists(db, 'links')) && (await hasColumn(db, 'links', 'envelope_id'))) {
    await db.execute('DROP TABLE links');
  }

  await db.execute(CREATE_WEEKS);
  await db.execute(CREATE_SETTINGS);

  // A rebuild interrupted after `links` was dropped left every purchase in `links_new`: finish
  // it. With `links` still present, `links_new` is a partial copy and goes.
  if (await tableExists(db, 'links_new')) {
    if (await tableExists(db, 'links')) {
      await db.execute('DROP TABLE IF EXISTS links_new');
    } else {
      await db.execute('ALTER TABLE links_new RENAME TO links');
    }
  }

  if (await tableExists(db, 'links')) {
    if (!(await hasColumn(db, 'links', 'week_number'))) await rebuildLinksWithWeeks(db);
  } else {
    await db.execute(CREATE_LINKS);
  }

  await addMissingColumns(db, 'links', [
    ['bid_price', 'REAL DEFAULT 0'],
    ['payment_status', "TEXT DEFAULT 'unpaid'"],
    ['reminder_sent_at', 'DATETIME'],
  ]);

  // Each column on its own: a start stopped between two of them completes the rest next time.
  await addMissingColumns(db, 'weeks', [
    ['event_type', "TEXT DEFAULT 'shabbat'"],
    ['holiday_name_he', 'TEXT'],
    ['holiday_name_en', 'TEXT'],
  ]);

  // OR IGNORE: two undated rows of one member and mitzva cannot share the week; the second
  // keeps no week rather than stopping every start.
  const fixed = await db.execute(
    'UPDATE OR IGNORE links SET week_number = $1, year = $2 WHERE week_number IS NULL',
    legacyWeekValues(),
  );
  if (fixed.rowsAffected > 0) {
    console.log(`[initDatabase] Fixed ${fixed.rowsAffected} links with null week_number`);
  }

  // Last: a rebuild of `links` above drops the indexes it had.
  await db.execute(CREATE_LINKS_WEEK_INDEX);
  await db.execute(CREATE_MEMBERS_NAME_INDEX);
}
