// The start-up sequence against the real SQL plugin, on database files of every earlier form.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDataModule } from '../support/fresh-data';
import { columnsOf, SqlHost, sqlStdioMissing, tablesOf } from '../support/sql-host';

const CURRENT_COLUMNS: Record<string, string[]> = {
  links: [
    'id', 'member_id', 'ticket_id', 'linked_at', 'week_number', 'year', 'bid_price',
    'payment_status', 'reminder_sent_at',
  ],
  members: [
    'id', 'code', 'first_name', 'last_name', 'phone', 'email', 'notes',
    'notification_preferences', 'created_at', 'updated_at',
  ],
  settings: ['key', 'value', 'updated_at'],
  tickets: [
    'id', 'code', 'name', 'price', 'created_at', 'notes', 'available_on_holidays', 'holidays_only',
  ],
  weeks: [
    'id', 'week_number', 'year', 'parasha_name_he', 'parasha_name_en', 'parasha_ref',
    'shabbat_date', 'is_current', 'created_at', 'event_type', 'holiday_name_he',
    'holiday_name_en',
  ],
};

// Wednesday 14 January 2026, noon: the current week is that of Saturday 17 January, (3, 2026).
const WEDNESDAY = new Date(2026, 0, 14, 12, 0);

const OLD_MEMBERS = [
  'CREATE TABLE members (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE NOT NULL, first_name TEXT NOT NULL, last_name TEXT NOT NULL, phone TEXT, email TEXT, notes TEXT, created_at DATETIME DEFAULT CURRENT_TIMESTAMP, updated_at DATETIME DEFAULT CURRENT_TIMESTAMP)',
  "INSERT INTO members (id, code, first_name, last_name) VALUES (1, '1', 'Avi', 'Cohen'), (2, '2', 'Dan', 'Levi')",
];
const NAMED_TICKETS = [
  'CREATE TABLE tickets (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE NOT NULL, name TEXT NOT NULL, price REAL DEFAULT 0, created_at DATETIME DEFAULT CURRENT_TIMESTAMP, notes TEXT)',
  "INSERT INTO tickets (id, code, name, price) VALUES (1, '1', 'Maftir', 18), (2, '2', 'Shlishi', 36)",
];
const LEGACY_LINKS_WITHOUT_WEEK = [
  'CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, member_id INTEGER NOT NULL, ticket_id INTEGER NOT NULL, linked_at DATETIME DEFAULT CURRENT_TIMESTAMP, amount REAL)',
  // Row 4 names a member that is gone (written before foreign keys were enforced).
  "INSERT INTO links (id, member_id, ticket_id, linked_at, amount) VALUES (1, 1, 1, '2024-05-01 10:00:00', 5), (2, 1, 1, '2024-05-02 10:00:00', 6), (3, 2, 1, '2024-05-03 10:00:00', 7), (4, 99, 1, '2024-05-04 10:00:00', 8)",
];
const LINKS_NEW_COLUMNS =
  '(id INTEGER PRIMARY KEY AUTOINCREMENT, member_id INTEGER NOT NULL, ticket_id INTEGER NOT NULL, linked_at DATETIME DEFAULT CURRENT_TIMESTAMP, week_number INTEGER NOT NULL, year INTEGER NOT NULL, FOREIGN KEY (member_id) REFERENCES members(id), FOREIGN KEY (ticket_id) REFERENCES tickets(id), UNIQUE(member_id, ticket_id, week_number, year))';

interface Fixture {
  name: string;
  seed: string[];
  links: Record<string, unknown>[];
  memberIds: number[];
  ticketIds: number[];
  logged?: string;
}

const fixtures: Fixture[] = [
  { name: 'a new file', seed: [], links: [], memberIds: [], ticketIds: [] },
  {
    name: 'a file whose last start stopped after `weeks` gained `event_type`',
    seed: [
      'CREATE TABLE weeks (id INTEGER PRIMARY KEY AUTOINCREMENT, week_number INTEGER NOT NULL, year INTEGER NOT NULL, parasha_name_he TEXT, parasha_name_en TEXT, parasha_ref TEXT, shabbat_date TEXT, is_current INTEGER DEFAULT 0, created_at DATETIME DEFAULT CURRENT_TIMESTAMP, UNIQUE(week_number, year))',
      "ALTER TABLE weeks ADD COLUMN event_type TEXT DEFAULT 'shabbat'",
      'CREATE TABLE tickets (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE NOT NULL, name TEXT NOT NULL, price REAL DEFAULT 0, created_at DATETIME DEFAULT CURRENT_TIMESTAMP, notes TEXT, available_on_holidays INTEGER DEFAULT 1)',
    ],
    links: [],
    memberIds: [],
    ticketIds: [],
  },
  {
    name: 'a file with `envelopes`',
    seed: [
      ...OLD_MEMBERS,
      ...NAMED_TICKETS,
      'CREATE TABLE envelopes (id INTEGER PRIMARY KEY, label TEXT)',
      "INSERT INTO envelopes VALUES (1, 'x')",
      'CREATE TABLE links (id INTEGER PRIMARY KEY, member_id INTEGER, envelope_id INTEGER)',
      'INSERT INTO links VALUES (1, 1, 1)',
    ],
    links: [],
    memberIds: [1, 2],
    ticketIds: [],
  },
  {
    name: '`tickets` without `name`',
    seed: [
      ...OLD_MEMBERS,
      'CREATE TABLE tickets (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE NOT NULL, title TEXT)',
      "INSERT INTO tickets VALUES (1, '1', 'old')",
      'CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, member_id INTEGER NOT NULL REFERENCES members(id), ticket_id INTEGER NOT NULL REFERENCES tickets(id), week_number INTEGER NOT NULL, year INTEGER NOT NULL)',
      'INSERT INTO links VALUES (1, 1, 1, 2, 2025)',
    ],
    links: [],
    memberIds: [1, 2],
    ticketIds: [],
  },
  {
    name: '`links` with `envelope_id`',
    seed: [
      ...OLD_MEMBERS,
      ...NAMED_TICKETS,
      'CREATE TABLE links (id INTEGER PRIMARY KEY, member_id INTEGER, ticket_id INTEGER, envelope_id INTEGER)',
      'INSERT INTO links VALUES (1, 1, 1, 7)',
    ],
    links: [],
    memberIds: [1, 2],
    ticketIds: [1, 2],
  },
  {
    name: '`links` without `week_number` (repeats and a row whose member is gone)',
    seed: [...OLD_MEMBERS, ...NAMED_TICKETS, ...LEGACY_LINKS_WITHOUT_WEEK],
    links: [
      { id: 1, member_id: 1, ticket_id: 1, linked_at: '2024-05-01 10:00:00', week_number: 3, year: 2026, bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null },
      { id: 3, member_id: 2, ticket_id: 1, linked_at: '2024-05-03 10:00:00', week_number: 3, year: 2026, bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null },
    ],
    memberIds: [1, 2],
    ticketIds: [1, 2],
  },
  {
    name: '`links` with NULL `week_number`',
    seed: [
      ...OLD_MEMBERS,
      ...NAMED_TICKETS,
      'CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, member_id INTEGER NOT NULL REFERENCES members(id), ticket_id INTEGER NOT NULL REFERENCES tickets(id), linked_at DATETIME, week_number INTEGER, year INTEGER, bid_price REAL DEFAULT 0, UNIQUE(member_id, ticket_id, week_number, year))',
      // Rows 3 and 4 repeat a member and mitzva without a week: only one can take this week.
      "INSERT INTO links VALUES (1, 1, 1, 't1', NULL, NULL, 10), (2, 2, 1, 't2', 40, 2025, 20), (3, 2, 2, 't3', NULL, NULL, 30), (4, 2, 2, 't4', NULL, NULL, 40)",
    ],
    links: [
      { id: 1, member_id: 1, ticket_id: 1, linked_at: 't1', week_number: 3, year: 2026, bid_price: 10, payment_status: 'unpaid', reminder_sent_at: null },
      { id: 2, member_id: 2, ticket_id: 1, linked_at: 't2', week_number: 40, year: 2025, bid_price: 20, payment_status: 'unpaid', reminder_sent_at: null },
      { id: 3, member_id: 2, ticket_id: 2, linked_at: 't3', week_number: 3, year: 2026, bid_price: 30, payment_status: 'unpaid', reminder_sent_at: null },
      { id: 4, member_id: 2, ticket_id: 2, linked_at: 't4', week_number: null, year: null, bid_price: 40, payment_status: 'unpaid', reminder_sent_at: null },
    ],
    memberIds: [1, 2],
    ticketIds: [1, 2],
    logged: '[initDatabase] Fixed 2 links with null week_number',
  },
  {
    name: 'an interrupted rebuild (no `links`, a `links_new`)',
    seed: [
      ...OLD_MEMBERS,
      ...NAMED_TICKETS,
      `CREATE TABLE links_new ${LINKS_NEW_COLUMNS}`,
      "INSERT INTO links_new VALUES (1, 1, 1, 'a', 50, 2025), (2, 2, 2, 'b', 50, 2025)",
    ],
    links: [
      { id: 1, member_id: 1, ticket_id: 1, linked_at: 'a', week_number: 50, year: 2025, bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null },
      { id: 2, member_id: 2, ticket_id: 2, linked_at: 'b', week_number: 50, year: 2025, bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null },
    ],
    memberIds: [1, 2],
    ticketIds: [1, 2],
  },
  {
    name: 'a rebuild interrupted before `links` was dropped',
    seed: [
      ...OLD_MEMBERS,
      ...NAMED_TICKETS,
      ...LEGACY_LINKS_WITHOUT_WEEK.slice(0, 1),
      "INSERT INTO links (id, member_id, ticket_id, linked_at) VALUES (1, 1, 2, 'x')",
      `CREATE TABLE links_new ${LINKS_NEW_COLUMNS}`,
    ],
    links: [
      { id: 1, member_id: 1, ticket_id: 2, linked_at: 'x', week_number: 3, year: 2026, bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null },
    ],
    memberIds: [1, 2],
    ticketIds: [1, 2],
  },
];

describe.skipIf(sqlStdioMissing)('initDatabase start-up sequence', () => {
  let host: SqlHost;

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(WEDNESDAY);
    host = SqlHost.start();
    host.install();
  });
  afterEach(async () => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    await host.stop();
  });

  it.each(fixtures)('brings $name to the current form', async (fixture) => {
    await host.exec(...fixture.seed);
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const data = await freshDataModule();

    await data.initDatabase();

    expect(await tablesOf(host)).toEqual(['links', 'members', 'settings', 'tickets', 'weeks']);
    // The week queries' indexes exist on every form, a rebuilt links table included.
    expect(
      await host.select("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
    ).toEqual([
      { name: 'idx_links_week_ticket', tbl_name: 'links' },
      { name: 'idx_members_name', tbl_name: 'members' },
    ]);
    // Columns added to an older table come last; a new file has them in the designed order.
    const inOrder = fixture.seed.length === 0;
    for (const [table, columns] of Object.entries(CURRENT_COLUMNS)) {
      const actual = await columnsOf(host, table);
      if (inOrder) expect(actual, table).toEqual(columns);
      else expect([...actual].sort(), table).toEqual([...columns].sort());
    }
    expect(await host.select('SELECT * FROM links ORDER BY id')).toEqual(fixture.links);
    const ids = async (table: string) =>
      (await host.select<{ id: number }>(`SELECT id FROM ${table} ORDER BY id`)).map((r) => r.id);
    expect(await ids('members')).toEqual(fixture.memberIds);
    expect(await ids('tickets')).toEqual(fixture.ticketIds);
    expect(log.mock.calls.map((args) => args.join(' '))).toEqual(
      fixture.logged ? [fixture.logged] : [],
    );
    // The schema's defaults and constraints are live: a sale of an existing pair works, a
    // repeat is refused.
    if (fixture.memberIds.length && fixture.ticketIds.length) {
      await data.addLink(1, 2, 9, 2026);
      await expect(data.addLink(1, 2, 9, 2026)).rejects.toMatch(/UNIQUE constraint failed/);
      await expect(data.addLink(77, 2, 9, 2026)).rejects.toMatch(/FOREIGN KEY constraint failed/);
    }
  });

  it('files legacy purchases made on a Sunday under the coming Saturday', async () => {
    vi.setSystemTime(new Date(2025, 11, 28, 9, 0)); // Sunday 28 December 2025
    await host.exec(...OLD_MEMBERS, ...NAMED_TICKETS, ...LEGACY_LINKS_WITHOUT_WEEK);
    const data = await freshDataModule();
    await data.initDatabase();
    expect(await host.select('SELECT DISTINCT week_number, year FROM links')).toEqual([
      { week_number: 1, year: 2026 },
    ]);
  });

  it('changes nothing when started again on a current file', async () => {
    const first = await freshDataModule();
    await first.initDatabase();
    await host.exec(
      "INSERT INTO members (code, first_name, last_name) VALUES ('1', 'Avi', 'Cohen')",
      "INSERT INTO tickets (code, name) VALUES ('1', 'Maftir')",
      'INSERT INTO links (member_id, ticket_id, week_number, year) VALUES (1, 1, 3, 2026)',
      'INSERT INTO weeks (week_number, year) VALUES (3, 2026)',
      "INSERT INTO settings (key, value) VALUES ('app_language', 'he')",
    );
    const dump = async () => {
      const out: Record<string, unknown> = {};
      for (const table of await tablesOf(host)) {
        out[table] = {
          sql: await host.select('SELECT sql FROM sqlite_master WHERE name = $1', [table]),
          rows: await host.select(`SELECT * FROM ${table}`),
        };
      }
      return out;
    };
    const before = await dump();

    const second = await freshDataModule();
    await second.initDatabase();

    expect(await dump()).toEqual(before);
  });

  it('shares one start-up between callers and then answers without a statement', async () => {
    const data = await freshDataModule();
    const [a, b, c] = await Promise.all([data.initDatabase(), data.getDb(), data.initDatabase()]);
    expect(b).toBe(a);
    expect(c).toBe(a);
    expect(host.calls.filter((call) => call.cmd === 'plugin:sql|load')).toHaveLength(1);
    // getDb resolved only after the sequence: the tables are there.
    expect(await tablesOf(host)).toContain('links');

    const sent = host.calls.length;
    expect(await data.initDatabase()).toBe(a);
    expect(await data.getDb()).toBe(a);
    expect(host.calls).toHaveLength(sent);
  });

  it('retries a failed load, but keeps the handle after a failed step', async () => {
    const data = await freshDataModule();
    const real = window.__TAMRODEL_IPC__!;
    let failLoad = true;
    window.__TAMRODEL_IPC__ = {
      invoke: (cmd, args) => {
        if (cmd === 'plugin:sql|load' && failLoad) return Promise.reject('database is locked');
        if (cmd === 'plugin:sql|execute' && String((args as { query: string }).query).startsWith('CREATE TABLE IF NOT EXISTS settings')) {
          return Promise.reject('disk I/O error');
        }
        return real.invoke(cmd, args);
      },
    };

    await expect(data.initDatabase()).rejects.toBe('database is locked');
    failLoad = false;
    await expect(data.initDatabase()).rejects.toBe('disk I/O error');
    const loads = host.calls.length;
    const db = await data.getDb();
    expect(db.path).toBe('sqlite:deveror.db');
    expect(host.calls).toHaveLength(loads);
  });
});
