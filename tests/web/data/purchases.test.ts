// Purchase writers and week reports through the real SQL plugin.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { freshDataModule, type DataModule } from '../support/fresh-data';
import { SqlHost, sqlStdioMissing } from '../support/sql-host';

const WEEK = 3;
const YEAR = 2026;

describe.skipIf(sqlStdioMissing)('purchases and week reports', () => {
  let host: SqlHost;
  let data: DataModule;
  const link = async (id: number) =>
    (await host.select('SELECT * FROM links WHERE id = $1', [id]))[0];

  beforeEach(async () => {
    host = SqlHost.start();
    host.install();
    data = await freshDataModule();
    await data.initDatabase();
    await host.exec(
      `INSERT INTO members (id, code, first_name, last_name, phone, email) VALUES
         (1, '1', 'Avi', 'Cohen', '050', 'avi@example.test'),
         (2, '2', 'Dan', 'Levi', NULL, NULL),
         (3, '3', 'Avi', 'Cohen', NULL, NULL),
         (4, '4', 'Noa', 'Zur', NULL, NULL)`,
      `INSERT INTO tickets (id, code, name, price) VALUES
         (1, '1', 'Shlishi', 18), (2, '2', 'Maftir', 36), (3, '3', 'Levi', 10)`,
    );
  });
  afterEach(() => host.stop());

  describe('writers', () => {
    it('addLink stores a missing price as 0 and refuses a repeat of member, mitzva and week', async () => {
      const first = await data.addLink(1, 1, WEEK, YEAR);
      expect(first).toBeGreaterThan(0);
      expect(await link(first)).toMatchObject({
        bid_price: 0, payment_status: 'unpaid', reminder_sent_at: null, week_number: WEEK, year: YEAR,
      });
      await expect(data.addLink(1, 1, WEEK, YEAR, 99)).rejects.toMatch(/UNIQUE constraint failed/);
      expect(await link(first)).toMatchObject({ bid_price: 0 });
      expect(await data.addLink(2, 1, WEEK, YEAR, 25)).toBe(first + 1);
      expect(await data.addLink(1, 2, WEEK, YEAR, Number.NaN)).toBe(first + 2);
      expect(await link(first + 2)).toMatchObject({ bid_price: 0 });
      await expect(data.addLink(1, 99, WEEK, YEAR)).rejects.toMatch(/FOREIGN KEY/);
    });

    it('edits one purchase by id; an unknown id changes nothing', async () => {
      const id = await data.addLink(1, 1, WEEK, YEAR, 18);
      await data.updateLinkBidPrice(id, 50);
      await data.updateLinkPaymentStatus(id, 'paid');
      await data.reassignLink(id, 2);
      expect(await link(id)).toMatchObject({ member_id: 2, bid_price: 50, payment_status: 'paid' });
      await data.updateLinkBidPrice(999, 1);
      await data.deleteLink(999);
      expect(await host.select('SELECT COUNT(*) AS n FROM links')).toEqual([{ n: 1 }]);
      await data.deleteLink(id);
      expect(await link(id)).toBeUndefined();
    });

    it('reassignLink refuses a member who holds the mitzva that week', async () => {
      await data.addLink(2, 1, WEEK, YEAR);
      const id = await data.addLink(1, 1, WEEK, YEAR);
      await expect(data.reassignLink(id, 2)).rejects.toMatch(/UNIQUE constraint failed/);
      await expect(data.reassignLink(id, 42)).rejects.toMatch(/FOREIGN KEY/);
      expect(await link(id)).toMatchObject({ member_id: 1 });
    });

    it('updateMemberPaymentStatus touches only that member’s purchases of that week', async () => {
      const mine = await data.addLink(1, 1, WEEK, YEAR);
      const mine2 = await data.addLink(1, 2, WEEK, YEAR);
      const otherWeek = await data.addLink(1, 1, WEEK + 1, YEAR);
      const otherMember = await data.addLink(2, 3, WEEK, YEAR);
      await data.updateMemberPaymentStatus(1, WEEK, YEAR, 'paid');
      const statuses = await host.select<{ id: number; payment_status: string }>(
        'SELECT id, payment_status FROM links ORDER BY id',
      );
      expect(statuses).toEqual([
        { id: mine, payment_status: 'paid' },
        { id: mine2, payment_status: 'paid' },
        { id: otherWeek, payment_status: 'unpaid' },
        { id: otherMember, payment_status: 'unpaid' },
      ]);
    });

    it('markReminderSent twice keeps the later time', async () => {
      const id = await data.addLink(1, 1, WEEK, YEAR);
      await host.exec(`UPDATE links SET reminder_sent_at = '2000-01-01 00:00:00' WHERE id = ${id}`);
      await data.markReminderSent(id);
      const first = (await link(id)).reminder_sent_at as string;
      expect(first > '2000-01-01 00:00:00').toBe(true);
      await data.markReminderSent(id);
      expect(((await link(id)).reminder_sent_at as string) >= first).toBe(true);
    });
  });

  describe('a purchase only while no other member holds the mitzva, in one call', () => {
    const pending = async () =>
      (await host.select<{ value: string }>("SELECT value FROM settings WHERE key = 'cloud_upload_pending'"))[0]?.value ?? null;
    const clearMark = () => host.exec("DELETE FROM settings WHERE key = 'cloud_upload_pending'");
    const weekRows = () =>
      host.select<{ member_id: number; ticket_id: number }>(
        `SELECT member_id, ticket_id FROM links WHERE week_number = ${WEEK} AND year = ${YEAR} ORDER BY id`,
      );

    it('writes a free mitzva with its mark; another member holding it is named and nothing is written', async () => {
      const added = await data.addLinkIfFree(1, 2, WEEK, YEAR, 36);
      expect(added).toEqual({ kind: 'added', linkId: expect.any(Number) });
      if (added.kind !== 'added') return;
      expect(await link(added.linkId)).toMatchObject({ member_id: 1, ticket_id: 2, bid_price: 36 });
      expect(await pending()).not.toBeNull();

      await clearMark();
      expect(await data.addLinkIfFree(2, 2, WEEK, YEAR, 36)).toEqual({
        kind: 'held',
        holder: { id: 1, firstName: 'Avi', lastName: 'Cohen' },
      });
      expect(await pending()).toBeNull();
      // The same mitzva is free in another week, and for the holder the table's uniqueness refuses it.
      expect((await data.addLinkIfFree(2, 2, WEEK + 1, YEAR)).kind).toBe('added');
      await clearMark();
      await expect(data.addLinkIfFree(1, 2, WEEK, YEAR)).rejects.toMatch(/UNIQUE constraint failed/);
      expect(await pending()).toBeNull();
      expect(await weekRows()).toEqual([{ member_id: 1, ticket_id: 2 }]);
    });

    it('two members at once: exactly one gets it, the other is told who', async () => {
      const [first, second] = await Promise.all([
        data.addLinkIfFree(1, 3, WEEK, YEAR, 10),
        data.addLinkIfFree(4, 3, WEEK, YEAR, 10),
      ]);
      expect([first!.kind, second!.kind].sort()).toEqual(['added', 'held']);
      const rows = await weekRows();
      expect(rows).toHaveLength(1);
      const held = first!.kind === 'held' ? first! : second!;
      expect(held).toEqual({ kind: 'held', holder: expect.objectContaining({ id: rows[0]!.member_id }) });
    });

    it('every purchase write marks itself not uploaded; a refused one leaves no mark', async () => {
      const id = await data.addLink(1, 1, WEEK, YEAR, 18);
      await data.addLink(2, 2, WEEK, YEAR, 18);
      const writes: [string, () => Promise<unknown>][] = [
        ['addLink', () => data.addLink(4, 1, WEEK, YEAR)],
        ['updateLinkBidPrice', () => data.updateLinkBidPrice(id, 20)],
        ['updateLinkPaymentStatus', () => data.updateLinkPaymentStatus(id, 'paid')],
        ['updateMemberPaymentStatus', () => data.updateMemberPaymentStatus(1, WEEK, YEAR, 'unpaid')],
        ['markReminderSent', () => data.markReminderSent(id)],
        ['reassignLink', () => data.reassignLink(id, 3)],
        ['updateLinkPriceAndMember', () => data.updateLinkPriceAndMember(id, 30, 1)],
        ['deleteLink', () => data.deleteLink(id)],
      ];
      const marks = new Set<string>();
      for (const [name, write] of writes) {
        await clearMark();
        await write();
        const mark = await pending();
        expect(mark, name).not.toBeNull();
        marks.add(mark!);
      }
      expect(marks.size).toBe(writes.length);
      await clearMark();
      const other = await data.addLink(1, 1, WEEK, YEAR);
      await clearMark();
      await expect(data.reassignLink(other, 4)).rejects.toMatch(/UNIQUE constraint failed/);
      await expect(data.updateLinkPriceAndMember(other, 5, 99)).rejects.toMatch(/FOREIGN KEY/);
      expect(await pending()).toBeNull();
      expect(await link(other)).toMatchObject({ member_id: 1, bid_price: 0 });
    });
  });

  describe('reports', () => {
    it('a week without purchases: every mitzva once with empty purchase columns, no buyers', async () => {
      await data.addLink(1, 1, WEEK + 1, YEAR, 5);
      const rows = await data.getTicketsWithPurchasers(WEEK, YEAR);
      expect(rows.map((r) => r.name)).toEqual(['Levi', 'Maftir', 'Shlishi']);
      expect(Object.keys(rows[0])).toEqual([
        'id', 'code', 'name', 'price', 'created_at', 'notes', 'available_on_holidays',
        'holidays_only', 'purchaser_id', 'purchaser_name', 'purchaser_phone', 'purchaser_email',
        'bid_price', 'link_id', 'payment_status', 'reminder_sent_at',
      ]);
      for (const row of rows) {
        expect([
          row.purchaser_id, row.purchaser_name, row.purchaser_phone, row.purchaser_email,
          row.bid_price, row.link_id, row.payment_status, row.reminder_sent_at,
        ]).toEqual(Array(8).fill(null));
      }
      expect(await data.getMembersWithPurchases(WEEK, YEAR)).toEqual([]);
    });

    it('lists each buyer of a mitzva, the mitzva’s own id kept', async () => {
      const a = await data.addLink(1, 2, WEEK, YEAR, 40);
      const b = await data.addLink(2, 2, WEEK, YEAR, 45);
      const rows = await data.getTicketsWithPurchasers(WEEK, YEAR);
      const maftir = rows.filter((r) => r.name === 'Maftir');
      expect(maftir.map((r) => [r.id, r.link_id, r.purchaser_id]).sort()).toEqual([
        [2, a, 1],
        [2, b, 2],
      ]);
      expect(maftir.find((r) => r.link_id === a)).toMatchObject({
        purchaser_name: 'Avi Cohen', purchaser_phone: '050', purchaser_email: 'avi@example.test',
        bid_price: 40, payment_status: 'unpaid',
      });
      expect(rows).toHaveLength(4);
    });

    it('groups the week’s purchases by buyer with totals, NULLs read as 0 and "unpaid"', async () => {
      await host.exec(
        `INSERT INTO links (id, member_id, ticket_id, week_number, year, bid_price, payment_status, linked_at) VALUES
           (10, 3, 1, ${WEEK}, ${YEAR}, 50, 'paid', '2026-01-10 09:00:00'),
           (11, 3, 2, ${WEEK}, ${YEAR}, NULL, NULL, '2026-01-10 10:00:00'),
           (12, 1, 3, ${WEEK}, ${YEAR}, 7, 'unpaid', '2026-01-10 11:00:00'),
           (13, 4, 3, ${WEEK}, ${YEAR}, 5, 'unpaid', '2026-01-09 08:00:00'),
           (14, 1, 1, ${WEEK + 1}, ${YEAR}, 100, 'unpaid', '2026-01-01 08:00:00')`,
      );
      const buyers = await data.getMembersWithPurchases(WEEK, YEAR);
      // Two "Avi Cohen": member 3 bought earlier in the week, so comes first.
      expect(buyers.map((b) => [b.id, b.total_price])).toEqual([
        [3, 50],
        [1, 7],
        [4, 5],
      ]);
      expect(buyers[0]).toMatchObject({
        code: '3', first_name: 'Avi', last_name: 'Cohen', phone: null,
        purchases: [
          { link_id: 10, mitzva_id: 1, mitzva_name: 'Shlishi', bid_price: 50, payment_status: 'paid' },
          { link_id: 11, mitzva_id: 2, mitzva_name: 'Maftir', bid_price: null, payment_status: 'unpaid' },
        ],
      });
      expect(Object.keys(buyers[0])).toEqual([
        'id', 'code', 'first_name', 'last_name', 'phone', 'email', 'notes',
        'notification_preferences', 'created_at', 'updated_at', 'purchases', 'total_price',
      ]);
    });

    it('getMemberTicketsWithLinks: the member’s purchases of the week, latest first', async () => {
      await host.exec(
        `INSERT INTO links (id, member_id, ticket_id, week_number, year, bid_price, linked_at) VALUES
           (20, 1, 1, ${WEEK}, ${YEAR}, 18, '2026-01-10 09:00:00'),
           (21, 1, 2, ${WEEK}, ${YEAR}, 36, '2026-01-10 10:00:00'),
           (22, 1, 3, ${WEEK + 1}, ${YEAR}, 10, '2026-01-17 10:00:00'),
           (23, 2, 3, ${WEEK}, ${YEAR}, 10, '2026-01-10 11:00:00')`,
      );
      const rows = await data.getMemberTicketsWithLinks(1, WEEK, YEAR);
      expect(rows.map((r) => [r.id, r.name, r.link_id, r.bid_price])).toEqual([
        [2, 'Maftir', 21, 36],
        [1, 'Shlishi', 20, 18],
      ]);
    });

    it('getWeekStats counts whole tables whatever the week', async () => {
      expect(await data.getWeekStats(1, 1990)).toEqual({ totalMembers: 4, totalMitzvot: 3 });
    });
  });
});
