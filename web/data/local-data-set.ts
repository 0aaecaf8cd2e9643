// The whole local data set as rows: members, mitzvot, weeks, and the purchases by codes.
import { getDb } from './database';

type Row = Record<string, unknown>;

export const SNAPSHOT_LINKS_QUERY = `SELECT m.code AS member_code, t.code AS ticket_code,
  l.week_number, l.year, l.bid_price, l.linked_at,
  COALESCE(l.payment_status, 'unpaid') AS payment_status, l.reminder_sent_at
  FROM links l
  INNER JOIN members m ON m.id = l.member_id
  INNER JOIN tickets t ON t.id = l.ticket_id`;

export interface LocalDataSet {
  members: Row[];
  tickets: Row[];
  weeks: Row[];
  links: Row[];
}

export async function readLocalDataSet(): Promise<LocalDataSet> {
  const db = await getDb();
  const members = await db.select<Row>('SELECT * FROM members');
  const tickets = await db.select<Row>('SELECT * FROM tickets');
  const weeks = await db.select<Row>('SELECT * FROM weeks');
  const links = await db.select<Row>(SNAPSHOT_LINKS_QUERY);
  return { members, tickets, weeks, links };
}
