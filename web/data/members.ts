// Reads of members: the whole list, with purchase counts and amounts, and the search.
import { getDb } from './database';
import type { Member, MemberWithPurchaseCount } from './types';

// Over every week: the purchases, the sum of their prices, and the sum of those not marked paid
// (a purchase without a status owes, as everywhere else).
const MEMBERS_WITH_PURCHASE_COUNT = `SELECT m.*, COUNT(l.id) AS purchase_count,
    COALESCE(SUM(l.bid_price), 0) AS purchase_total,
    COALESCE(SUM(CASE WHEN l.payment_status = 'paid' THEN 0 ELSE l.bid_price END), 0) AS debt_total
  FROM members m LEFT JOIN links l ON l.member_id = m.id`;
const GROUP_AND_ORDER = 'GROUP BY m.id ORDER BY m.last_name, m.first_name';

export const ALL_MEMBERS = 'SELECT * FROM members ORDER BY last_name, first_name';

export async function getMembers(): Promise<Member[]> {
  const db = await getDb();
  return db.select<Member>(ALL_MEMBERS);
}

/** One member by id, or null when there is none. */
export async function getMember(id: number): Promise<Member | null> {
  const db = await getDb();
  const rows = await db.select<Member>('SELECT * FROM members WHERE id = $1', [id]);
  return rows[0] ?? null;
}

export async function getMembersWithPurchaseCount(): Promise<MemberWithPurchaseCount[]> {
  const db = await getDb();
  return db.select<MemberWithPurchaseCount>(`${MEMBERS_WITH_PURCHASE_COUNT} ${GROUP_AND_ORDER}`);
}

/** Members whose first or last name, phone or code contains `text` (LIKE, used as typed). */
export async function searchMembers(text: string): Promise<MemberWithPurchaseCount[]> {
  const db = await getDb();
  return db.select<MemberWithPurchaseCount>(
    `${MEMBERS_WITH_PURCHASE_COUNT}
     WHERE m.first_name LIKE $1 OR m.last_name LIKE $1 OR m.phone LIKE $1 OR m.code LIKE $1
     ${GROUP_AND_ORDER}`,
    [`%${text}%`],
  );
}
