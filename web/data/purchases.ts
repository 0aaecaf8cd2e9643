// Writers of purchases (rows of `links`). The service learns of a purchase only from an upload,
// so every writer marks the change as not uploaded in the same transaction as the change itself:
// a kill between the two can never leave a change that the next download would drop unseen.
import { getDb } from './database';
import { markPendingStatement } from './sync-marks';
import type { BatchStatement, SqlValue } from '../host-api/sql';
import type { PaymentStatus } from './types';

/** Runs the change and the not-uploaded mark together; answers the change's result. */
async function writeMarked(query: string, values: SqlValue[]) {
  const db = await getDb();
  const [result] = await db.executeBatch([{ query, values }, markPendingStatement()]);
  return result!;
}

function bidPriceOf(price?: number | null): number {
  return typeof price === 'number' && Number.isFinite(price) ? price : 0;
}

/** Records a purchase; answers its new id, or 0 when the plugin reports none. */
export async function addLink(
  memberId: number,
  ticketId: number,
  weekNumber: number,
  year: number,
  price?: number | null,
): Promise<number> {
  const result = await writeMarked(
    `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price)
     VALUES ($1, $2, $3, $4, $5)`,
    [memberId, ticketId, weekNumber, year, bidPriceOf(price)],
  );
  return result.lastInsertId || 0;
}

/** The member who holds a mitzva in a week. */
export interface Holder {
  id: number;
  firstName: string | null;
  lastName: string | null;
}

export type PurchaseOutcome =
  | { kind: 'added'; linkId: number }
  /** Another member holds the mitzva that week; `holder` is null when they let it go since. */
  | { kind: 'held'; holder: Holder | null };

// Inserts only while no other member holds the mitzva in that week. The check and the write are
// one statement, so nothing can come between them.
const INSERT_IF_FREE = `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price)
  SELECT $1, $2, $3, $4, $5
  WHERE NOT EXISTS (SELECT 1 FROM links
    WHERE ticket_id = $2 AND week_number = $3 AND year = $4 AND member_id <> $1)`;

const HOLDER_OF = `SELECT m.id, m.first_name, m.last_name FROM links l
  JOIN members m ON m.id = l.member_id
  WHERE l.ticket_id = $1 AND l.week_number = $2 AND l.year = $3 AND l.member_id <> $4
  ORDER BY l.linked_at, l.id LIMIT 1`;

/**
 * Records a purchase unless another member holds the mitzva that week, in one transaction with
 * its not-uploaded mark (set only when the row is written). A purchase of the same member again
 * fails on the table's uniqueness. Who holds it is read only when the purchase was refused.
 */
export async function addLinkIfFree(
  memberId: number,
  ticketId: number,
  weekNumber: number,
  year: number,
  price?: number | null,
): Promise<PurchaseOutcome> {
  const db = await getDb();
  const statements: BatchStatement[] = [
    { query: INSERT_IF_FREE, values: [memberId, ticketId, weekNumber, year, bidPriceOf(price)] },
    markPendingStatement(true),
  ];
  const [insert] = await db.executeBatch(statements);
  if (insert && insert.rowsAffected > 0) return { kind: 'added', linkId: insert.lastInsertId || 0 };
  const rows = await db.select<{ id: number; first_name: string | null; last_name: string | null }>(
    HOLDER_OF,
    [ticketId, weekNumber, year, memberId],
  );
  const row = rows[0];
  return {
    kind: 'held',
    holder: row ? { id: row.id, firstName: row.first_name, lastName: row.last_name } : null,
  };
}

export async function deleteLink(linkId: number): Promise<void> {
  await writeMarked('DELETE FROM links WHERE id = $1', [linkId]);
}

export async function updateLinkBidPrice(linkId: number, price: number): Promise<void> {
  await writeMarked('UPDATE links SET bid_price = $1 WHERE id = $2', [price, linkId]);
}

/** Moves the purchase to another member. */
export async function reassignLink(linkId: number, memberId: number): Promise<void> {
  await writeMarked('UPDATE links SET member_id = $1 WHERE id = $2', [memberId, linkId]);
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
    markPendingStatement(),
  ]);
}

export async function updateLinkPaymentStatus(
  linkId: number,
  status: PaymentStatus,
): Promise<void> {
  await writeMarked('UPDATE links SET payment_status = $1 WHERE id = $2', [status, linkId]);
}

/** Sets the status of every purchase of the member in the week. */
export async function updateMemberPaymentStatus(
  memberId: number,
  weekNumber: number,
  year: number,
  status: PaymentStatus,
): Promise<void> {
  await writeMarked(
    'UPDATE links SET payment_status = $1 WHERE member_id = $2 AND week_number = $3 AND year = $4',
    [status, memberId, weekNumber, year],
  );
}

export async function markReminderSent(linkId: number): Promise<void> {
  await writeMarked('UPDATE links SET reminder_sent_at = CURRENT_TIMESTAMP WHERE id = $1', [linkId]);
}
