import type { TicketWithPurchaser } from '../data/types';

/**
 * The purchase row an archive request acts on: the member's first purchase among the rows. A
 * reminder asks for money still owed, so it takes the member's first purchase not yet paid (the
 * first purchase when all are paid).
 */
export function archiveRowOf(
  rows: readonly TicketWithPurchaser[],
  memberId: number,
  owedFirst: boolean,
): TicketWithPurchaser | undefined {
  const purchases = rows.filter((row) => row.link_id !== null && row.purchaser_id === memberId);
  return (owedFirst ? purchases.find((row) => row.payment_status !== 'paid') : undefined) ?? purchases[0];
}
