// Week rows through the real SQL plugin; runs under several time zones (see vite.config.ts).
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  parashaAnswer,
  sendJson,
  startCalendarServer,
  type CalendarServer,
} from '../support/calendar-server';
import { freshDataModule, type DataModule } from '../support/fresh-data';
import { SqlHost, sqlStdioMissing } from '../support/sql-host';

describe.skipIf(sqlStdioMissing)('week rows', () => {
  let calendar: CalendarServer;
  let host: SqlHost;
  let data: DataModule;

  const weeks = () =>
    host.select(
      'SELECT week_number, year, parasha_name_he, parasha_name_en, parasha_ref, shabbat_date, is_current FROM weeks ORDER BY id',
    );
  const statements = () =>
    host.calls.map((call) => String(call.args.query ?? '')).filter((query) => query !== '');

  beforeAll(async () => {
    calendar = await startCalendarServer();
  });
  afterAll(() => calendar.close());

  beforeEach(async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 11, 28, 10, 0)); // Sunday 28 December 2025
    host = SqlHost.start();
    host.install();
    data = await freshDataModule();
    (await import('../../../web/config/build-settings')).buildSettings.calendarApiBase =
      calendar.base;
    await data.initDatabase();
    calendar.handle((_date, res) => sendJson(res, {}, 500));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    await host.stop();
  });

  describe('ensureCurrentWeek', () => {
    it('creates the coming Saturday’s row with its date when the lookup fails', async () => {
      const week = await data.ensureCurrentWeek();
      expect(week).toMatchObject({ week_number: 1, year: 2026, shabbat_date: '2026-01-03' });
      expect(calendar.dates.at(-1)).toBe('2026-01-03');
      expect(await weeks()).toEqual([
        { week_number: 1, year: 2026, parasha_name_he: null, parasha_name_en: null, parasha_ref: null, shabbat_date: '2026-01-03', is_current: 1 },
      ]);
    });

    it('fills a row without a Hebrew name from the lookup and marks only it current', async () => {
      calendar.handle((_date, res) => sendJson(res, parashaAnswer('וָאֵרָא', 'Vaera', 'Exodus 6:2')));
      await host.exec(
        "INSERT INTO weeks (week_number, year, parasha_name_en, shabbat_date, is_current) VALUES (1, 2026, 'old', '2026-01-02', 0)",
        'INSERT INTO weeks (week_number, year, is_current) VALUES (52, 2025, 1)',
      );
      const week = await data.ensureCurrentWeek();
      expect(week).toMatchObject({ parasha_name_he: 'וָאֵרָא', parasha_name_en: 'Vaera', shabbat_date: '2026-01-03' });
      expect(await weeks()).toEqual([
        { week_number: 1, year: 2026, parasha_name_he: 'וָאֵרָא', parasha_name_en: 'Vaera', parasha_ref: 'Exodus 6:2', shabbat_date: '2026-01-03', is_current: 1 },
        { week_number: 52, year: 2025, parasha_name_he: null, parasha_name_en: null, parasha_ref: null, shabbat_date: null, is_current: 0 },
      ]);
    });

    it('takes a row with a Hebrew name as it is, without a lookup', async () => {
      await host.exec(
        "INSERT INTO weeks (week_number, year, parasha_name_he, shabbat_date) VALUES (1, 2026, 'שמות', '1999-01-01')",
      );
      const asked = calendar.dates.length;
      const week = await data.ensureCurrentWeek();
      expect(week).toMatchObject({ parasha_name_he: 'שמות', shabbat_date: '1999-01-01' });
      expect(calendar.dates).toHaveLength(asked);
      expect(statements().filter((q) => q.startsWith('INSERT'))).toEqual([]);
      expect((await weeks())[0]).toMatchObject({ is_current: 1 });
    });

    it('survives two overlapping calls on a week without a row', async () => {
      const [a, b] = await Promise.all([data.ensureCurrentWeek(), data.ensureCurrentWeek()]);
      expect(a.id).toBe(b.id);
      expect(await weeks()).toHaveLength(1);
    });
  });

  describe('upsertWeek', () => {
    it('turns a conflicting insert of a concurrent caller into an update of the winner', async () => {
      const [a, b] = await Promise.all([
        data.upsertWeek(5, 2026, 'בא', undefined, undefined, '2026-01-31'),
        data.upsertWeek(5, 2026, undefined, 'Bo', 'Exodus 10', ''),
      ]);
      expect(a.id).toBe(b.id);
      expect(statements().filter((q) => q.startsWith('INSERT'))).toHaveLength(2);
      expect(await weeks()).toEqual([
        { week_number: 5, year: 2026, parasha_name_he: 'בא', parasha_name_en: 'Bo', parasha_ref: 'Exodus 10', shabbat_date: '2026-01-31', is_current: 0 },
      ]);
    });

    it('writes nothing when no value is given and never clears a value', async () => {
      await data.upsertWeek(5, 2026, 'בא', 'Bo', 'Exodus 10', '2026-01-31');
      const before = await weeks();
      const sent = host.calls.length;
      const week = await data.upsertWeek(5, 2026, '', '', '', '');
      expect(week).toMatchObject({ parasha_name_he: 'בא', shabbat_date: '2026-01-31' });
      expect(statements().slice(sent).filter((q) => !q.startsWith('SELECT'))).toEqual([]);
      expect(await weeks()).toEqual(before);

      await data.upsertWeek(5, 2026, undefined, undefined, undefined, '2026-02-01');
      expect(await weeks()).toEqual([{ ...before[0], shabbat_date: '2026-02-01' }]);
    });
  });

  it('setCurrentWeek of a week without a row leaves every row unmarked', async () => {
    await host.exec('INSERT INTO weeks (week_number, year, is_current) VALUES (1, 2026, 1)');
    await data.setCurrentWeek(9, 2030);
    expect((await weeks()).map((w) => w.is_current)).toEqual([0]);
  });

  it('getWeek answers the row of the key or null', async () => {
    await host.exec('INSERT INTO weeks (week_number, year) VALUES (1, 2026)');
    expect(await data.getWeek(1, 2026)).toMatchObject({ week_number: 1, year: 2026, event_type: 'shabbat' });
    expect(await data.getWeek(1, 2025)).toBeNull();
  });

  it('getWeeksWithLinks lists the weeks with purchases once each, newest first', async () => {
    await host.exec(
      "INSERT INTO members (code, first_name, last_name) VALUES ('1', 'A', 'A'), ('2', 'B', 'B')",
      "INSERT INTO tickets (code, name) VALUES ('1', 'T')",
      'INSERT INTO weeks (week_number, year) VALUES (52, 2025), (1, 2026), (3, 2026), (2, 2026)',
      // Week (2, 2026) has no purchase; (4, 2026) has purchases but no row.
      'INSERT INTO links (member_id, ticket_id, week_number, year) VALUES (1, 1, 1, 2026), (2, 1, 1, 2026), (1, 1, 52, 2025), (1, 1, 3, 2026), (1, 1, 4, 2026)',
    );
    const rows = await data.getWeeksWithLinks();
    expect(rows.map((w) => [w.year, w.week_number])).toEqual([
      [2026, 3],
      [2026, 1],
      [2025, 52],
    ]);
    expect(Object.keys(rows[0])).toHaveLength(12);
  });
});
