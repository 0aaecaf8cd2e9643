// The archive's year load through the real SQL plugin, on a small congregation.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { isHolidayWeek, owingBuyers, weekTitle } from '../../../web/calendar/archive/archive-model';
import { freshDataModule } from '../support/fresh-data';
import { SqlHost, sqlStdioMissing } from '../support/sql-host';

describe.skipIf(sqlStdioMissing)('archive year load', () => {
  let host: SqlHost;
  let loadArchiveYear: typeof import('../../../web/calendar/archive/load-archive-year').loadArchiveYear;

  beforeEach(async () => {
    host = SqlHost.start();
    host.install();
    const data = await freshDataModule();
    await data.initDatabase();
    ({ loadArchiveYear } = await import('../../../web/calendar/archive/load-archive-year'));
    await host.exec(
      `INSERT INTO members (id, code, first_name, last_name, phone, email) VALUES
         (1, '1', 'אבי', 'כהן', '050-1', 'avi@example.test'),
         (2, '2', 'דן', 'לוי', NULL, NULL),
         (3, '3', 'נועה', 'בן דוד', '050-3', NULL)`,
      `INSERT INTO tickets (id, code, name, price) VALUES
         (1, '1', 'גלילה', 80), (2, '2', 'מפטיר', 250), (3, '3', 'שלישי', 100)`,
      `INSERT INTO weeks (week_number, year, parasha_name_he, shabbat_date) VALUES
         (1, 2025, 'ויגש', '2025-01-04'),
         (3, 2025, 'שמות', '2025-01-18'),
         (41, 2025, 'חג הסוכות', '2025-10-11'),
         (10, 2024, 'ויקהל', '2024-03-09')`,
      `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price, payment_status) VALUES
         (1, 2, 1, 2025, 180, 'paid'),
         (2, 2, 1, 2025, 50, 'unpaid'),
         (2, 3, 1, 2025, 100, 'paid'),
         (3, 1, 41, 2025, 36, ''),
         (1, 1, 5, 2025, 999, 'unpaid'),
         (1, 3, 10, 2024, 70, 'paid')`,
    );
  });
  afterEach(() => host.stop());

  it('groups each week of the year by buyer and totals it; weeks without purchases or a row stay out', async () => {
    const offered: number[][] = [];
    const { years, weeks } = await loadArchiveYear(2025, (list) => offered.push(list), 2026);
    expect(offered).toEqual([[2026, 2025, 2024]]);
    expect(years).toEqual([2026, 2025, 2024]);
    expect(
      weeks.map((w) => [weekTitle(w), w.totalAmount, w.paidAmount, w.unpaidCount, w.mitzvotCount, w.membersCount, isHolidayWeek(w)]),
    ).toEqual([
      ['חג הסוכות', 36, 0, 1, 1, 1, true],
      ['ויגש', 330, 280, 1, 3, 2, false],
    ]);

    const vayigash = weeks[1];
    // Two buyers of one mitzva; a buyer who paid part owes the rest.
    expect(vayigash.memberGroups.map((g) => [g.memberName, g.mitzvot.map((m) => m.name), g.paidAmount, g.unpaidAmount, g.allPaid])).toEqual([
      ['אבי כהן', ['מפטיר'], 180, 0, true],
      ['דן לוי', ['מפטיר', 'שלישי'], 100, 50, false],
    ]);
    expect(owingBuyers(weeks)).toEqual([
      { id: 3, firstName: 'נועה', lastName: 'בן דוד', amount: 36, email: undefined, phone: '050-3', mitzvotNames: ['גלילה'] },
      { id: 2, firstName: 'דן', lastName: 'לוי', amount: 50, email: undefined, phone: undefined, mitzvotNames: ['מפטיר'] },
    ]);
  });

  it('offers the years of older purchases and fails whole when a read fails', async () => {
    expect((await loadArchiveYear(2024, undefined, 2030)).years).toEqual([2030, 2029, 2028, 2025, 2024]);
    await host.exec('ALTER TABLE tickets RENAME TO tickets_gone');
    const offered: number[][] = [];
    await expect(loadArchiveYear(2025, (list) => offered.push(list), 2026)).rejects.toMatch(/no such table/);
    expect(offered).toEqual([[2026, 2025, 2024]]);
  });
});
