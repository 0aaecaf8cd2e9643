// Settings, member and mitzva lookups and card codes through the real SQL plugin.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { smallestUnusedNumber } from '../../../web/data/codes';
import { freshDataModule, type DataModule } from '../support/fresh-data';
import { SqlHost, sqlStdioMissing } from '../support/sql-host';

describe.skipIf(sqlStdioMissing)('lookups', () => {
  let host: SqlHost;
  let data: DataModule;

  beforeEach(async () => {
    host = SqlHost.start();
    host.install();
    data = await freshDataModule();
    await data.initDatabase();
  });
  afterEach(() => host.stop());

  describe('settings', () => {
    it('reads null for a key never written and for the empty text; "0" is a value', async () => {
      expect(await data.getSetting('synagogue_name')).toBeNull();
      await data.setSetting('lastPrintPosition', '0');
      expect(await data.getSetting('lastPrintPosition')).toBe('0');
      await data.setSetting('synagogue_name', '');
      expect(await data.getSetting('synagogue_name')).toBeNull();
      expect(await host.select("SELECT value FROM settings WHERE key = 'synagogue_name'")).toEqual([
        { value: '' },
      ]);
    });

    it('keeps one row per key with the last value and a new time', async () => {
      await host.exec(
        "INSERT INTO settings (key, value, updated_at) VALUES ('app_language', 'he', '2000-01-01 00:00:00')",
      );
      await data.setSetting('app_language', 'en');
      const rows = await host.select<{ value: string; updated_at: string }>(
        "SELECT value, updated_at FROM settings WHERE key = 'app_language'",
      );
      expect(rows).toHaveLength(1);
      expect(rows[0].value).toBe('en');
      expect(rows[0].updated_at > '2000-01-01 00:00:00').toBe(true);
    });

    it('rejects a value that is no text and keeps the stored one', async () => {
      await data.setSetting('email_template', 'שלום');
      await expect(data.setSetting('email_template', null as unknown as string)).rejects.toMatch(
        /NOT NULL constraint failed/,
      );
      expect(await data.getSetting('email_template')).toBe('שלום');
    });
  });

  describe('next numeric code', () => {
    it.each([
      [['1', '2', '4', '12A', 'MBR-7'], 3],
      [[], 1],
      [['0', 'MBR-1'], 1],
      [['007', '1', '2', '3', '4', '5', '6', '8'], 9],
    ])('codes %j give %i', (codes, next) => {
      expect(smallestUnusedNumber(codes)).toBe(next);
    });

    it('reads the member and mitzva codes from their tables', async () => {
      await host.exec(
        "INSERT INTO members (code, first_name, last_name) VALUES ('1', 'a', 'a'), ('2', 'b', 'b'), ('4', 'c', 'c'), ('12A', 'd', 'd'), ('MBR-3', 'e', 'e')",
        "INSERT INTO tickets (code, name) VALUES ('MTZ-1', 'x'), ('2', 'y')",
      );
      expect(await data.getNextNumericMemberCode()).toBe('3');
      expect(await data.getNextNumericTicketCode()).toBe('1');
    });
  });

  describe('members', () => {
    beforeEach(() =>
      host.exec(
        `INSERT INTO members (id, code, first_name, last_name, phone) VALUES
           (1, '1', 'Yael', 'Cohen', '050-1234567'),
           (2, '2', 'Avi', 'Cohen', NULL),
           (3, '3', 'משה', 'לוי', '052-7654321'),
           (4, 'MBR-9', 'Dana', 'Abu', NULL),
           (5, '5', 'zed', 'cohen', NULL)`,
        "INSERT INTO tickets (id, code, name) VALUES (1, '1', 'Maftir'), (2, '2', 'Shlishi')",
        'INSERT INTO links (member_id, ticket_id, week_number, year) VALUES (1, 1, 1, 2026), (1, 1, 2, 2026), (1, 2, 2, 2026), (3, 2, 1, 2026)',
      ),
    );

    it('orders by last name, then first name, by code point', async () => {
      const rows = await data.getMembers();
      expect(rows.map((m) => m.id)).toEqual([4, 2, 1, 5, 3]);
      expect(Object.keys(rows[0])).toEqual([
        'id', 'code', 'first_name', 'last_name', 'phone', 'email', 'notes',
        'notification_preferences', 'created_at', 'updated_at',
      ]);
    });

    it('counts every purchase of each member, 0 for none', async () => {
      const rows = await data.getMembersWithPurchaseCount();
      expect(rows.map((m) => [m.id, m.purchase_count])).toEqual([
        [4, 0], [2, 0], [1, 3], [5, 0], [3, 1],
      ]);
    });

    // Prices across weeks and years; only "paid" settles a purchase, a missing status or price
    // owes or counts as nothing.
    it('sums the prices of all purchases and of those not paid, in the list and the search', async () => {
      await host.exec(
        'DELETE FROM links',
        "INSERT INTO tickets (id, code, name) VALUES (3, '3', 'Revii'), (4, '4', 'Maftir2')",
        `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price, payment_status) VALUES
           (1, 1, 1, 2025, 180, 'paid'),
           (1, 2, 52, 2025, 250.5, 'unpaid'),
           (1, 1, 3, 2026, 100, NULL),
           (1, 2, 3, 2026, NULL, 'unpaid'),
           (3, 1, 1, 2026, 120, 'paid'),
           (3, 2, 1, 2026, 80, 'paid'),
           (5, 1, 7, 2026, 36, '')`,
      );
      const figures = (rows: Awaited<ReturnType<DataModule['getMembersWithPurchaseCount']>>) =>
        rows.map((m) => [m.id, m.purchase_count, m.purchase_total, m.debt_total]);
      expect(figures(await data.getMembersWithPurchaseCount())).toEqual([
        [4, 0, 0, 0], [2, 0, 0, 0], [1, 4, 530.5, 350.5], [5, 1, 36, 36], [3, 2, 200, 0],
      ]);
      expect(figures(await data.searchMembers('coh'))).toEqual([
        [2, 0, 0, 0], [1, 4, 530.5, 350.5], [5, 1, 36, 36],
      ]);
    });

    it.each([
      ['coh', [2, 1, 5]],
      ['שה', [3]],
      ['765', [3]],
      ['MBR', [4]],
      ['Avi', [2]],
      ['_', [4, 2, 1, 5, 3]],
      ['nobody', []],
    ])('search %j finds %j', async (text, ids) => {
      const rows = await data.searchMembers(text);
      expect(rows.map((m) => m.id)).toEqual(ids);
      if (rows.length) expect(rows[0]).toHaveProperty('purchase_count');
    });

    it('keeps a search text with quotes as a value', async () => {
      expect(await data.searchMembers("'; DROP TABLE members; --")).toEqual([]);
      expect(await data.getMembers()).toHaveLength(5);
    });
  });

  it('lists mitzvot by name', async () => {
    await host.exec(
      "INSERT INTO tickets (code, name, price) VALUES ('1', 'שלישי', 18), ('2', 'Maftir', 36), ('3', 'Chatan', NULL)",
    );
    const rows = await data.getTickets();
    expect(rows.map((t) => t.name)).toEqual(['Chatan', 'Maftir', 'שלישי']);
    expect(rows[1]).toMatchObject({ price: 36, available_on_holidays: 1, holidays_only: 0 });
  });
});
