// Which purchase of a member the archive's edit and reminder requests act on.
import { describe, expect, it } from 'vitest';
import type { TicketWithPurchaser } from '../../../web/data/types';
import { archiveRowOf } from '../../../web/dashboard/archive-row';

const row = (id: number, purchaser_id: number | null, payment_status: string | null): TicketWithPurchaser =>
  ({ id, name: `mitzva ${id}`, purchaser_id, link_id: purchaser_id === null ? null : id * 10, payment_status }) as TicketWithPurchaser;

const rows = [row(1, null, null), row(2, 7, 'paid'), row(3, 8, 'unpaid'), row(4, 7, 'unpaid'), row(5, 9, 'paid')];

describe('archiveRowOf', () => {
  it.each([
    ['an edit takes the first purchase, paid or not', 7, false, 2],
    ['a reminder takes the first purchase still owed', 7, true, 4],
    ['a reminder of a buyer who paid everything takes the first purchase', 9, true, 5],
    ['a member without purchases gets none', 6, true, undefined],
  ])('%s', (_case, memberId, owedFirst, id) => {
    expect(archiveRowOf(rows, memberId, owedFirst)?.id).toBe(id);
  });
});
