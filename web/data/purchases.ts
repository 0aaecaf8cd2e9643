// Writers of purchases (rows of `links`). Each is one statement and commits by itself.
import { getDb } from './database';
import type { PaymentStatus } from './types';

/** Records a purchase; answers its new id, or 0 when the plugin reports none. */
export async function addLink(
  memberId: number,
  ticketId: number,
  weekNumber: number,
  year: number,
  price?: number | null,
): Promise<number> {
  const db = await getDb();
  const bidPrice = typeof price === 'number' && Number.isFinite(price) ? price : 0;
  const result = await db.execute(
    `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price)
     VALUES ($1, $2, $3, $4, $5)`,
    [memberId, ticketId, weekNumber, year, bidPrice],
  );
  return result.lastInsertId || 0;
}

export async function deleteLink(linkId: number): Promise<void> {
  const db = await getDb();
  await db.execute('DELETE FROM links WHERE id = $1', [linkId]);
}

export async function updateLinkBidPrice(linkId: number, price: number): Promise<void> {
  const db = await getDb();
  await db.execute('UPDATE links SET bid_price = $1 WHERE id = $2', [price, linkId]);
}

/** Moves the purchase to another member. */
export async function reassignLink(linkId: number, memberId: number): Promise<void> {
  const db = await getDb();
  await db.execute('UPDATE links SET member_id = $1 WHERE id = $2', [memberId, linkId]);
}

/** Sets the price and moves the purchase to another member in one transaction: both or neither. */
export async function updateLinkPriceAndMember(
  linkId: number,
  price: number,
  memberId: number,
): Promise<void> {
  const db = await getDb();
  await db.executeBatch([
    { query: 'UPDATE links SET bid_price = $1 WHERE id = $2', values: [price, linkId] },
    { query: 'UPDATE links SET member_id = $1 WHERE id = $2', values: [memberId, linkId] },
  ]);
}

export async function updateLinkPaymentStatus(
  linkId: number,
  status: PaymentStatus,
): Promise<void> {
  const db = await getDb();
  await db.execute('UPDATE links SET payment_status = $1 WHERE id = $2', [status, linkId]);
}

/** Sets the status of every purchase of the member in the week. */
export async function updateMemberPaymentStatus(
  memberId: number,
  weekNumber: number,
  year: number,
  status: PaymentStatus,
): Promise<void> {
  const db = await getDb();
  await db.execute(
    'UPDATE links SET payment_status = $1 WHERE member_id = $2 AND week_number = $3 AND year = $4',
    [status, memberId, weekNumber, year],
  );
}

export async function markReminderSent(linkId: number): Promise<void> {
  const db = await getDb();
  await db.execute('UPDATE links SET reminder_sent_at = CURRENT_TIMESTAMP WHERE id = $1', [
    linkId,
  ]);
}
