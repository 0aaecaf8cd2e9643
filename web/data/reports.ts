// The week reports of the dashboard, the archive and the purchase cart.
import { getDb } from './database';
import type {
  Member,
  MemberWithPurchases,
  TicketWithLink,
  TicketWithPurchaser,
  WeekStats,
} from './types';

// Both counts in one statement: one round trip per report.
export const WEEK_STATS = `SELECT (SELECT COUNT(*) FROM members) AS totalMembers,
  (SELECT COUNT(*) FROM tickets) AS totalMitzvot`;

// Parameters: $1 week_number, $2 year.
export const TICKETS_WITH_PURCHASERS = `SELECT t.*,
    m.id AS purchaser_id,
    m.first_name || ' ' || m.last_name AS purchaser_name,
    m.phone AS purchaser_phone,
    m.email AS purchaser_email,
    l.bid_price AS bid_price,
    l.id AS link_id,
    l.payment_status AS payment_status,
    l.reminder_sent_at AS reminder_sent_at
  FROM tickets t
  LEFT JOIN links l ON l.ticket_id = t.id AND l.week_number = $1 AND l.year = $2
  LEFT JOIN members m ON m.id = l.member_id
  ORDER BY t.name`;

// Parameters: $1 week_number, $2 year. One row per purchase of the week.
export const WEEK_PURCHASE_ROWS = `SELECT
    m.id AS member_id, m.code AS member_code, m.first_name, m.last_name, m.phone, m.email,
    m.notes, m.notification_preferences, m.created_at, m.updated_at,
    l.id AS link_id, t.id AS mitzva_id, t.name AS mitzva_name, l.bid_price,
    COALESCE(l.payment_status, 'unpaid') AS payment_status
  FROM members m
  INNER JOIN links l ON l.member_id = m.id AND l.week_number = $1 AND l.year = $2
  INNER JOIN tickets t ON t.id = l.ticket_id
  ORDER BY m.last_name, m.first_name, l.linked_at, l.id`;

// Parameters: $1 member id, $2 week_number, $3 year.
export const MEMBER_TICKETS_WITH_LINKS = `SELECT t.*, l.bid_price AS bid_price, l.id AS link_id
  FROM tickets t
  INNER JOIN links l ON l.ticket_id = t.id
  WHERE l.member_id = $1 AND l.week_number = $2 AND l.year = $3
  ORDER BY l.linked_at DESC`;

interface WeekPurchaseRow {
  member_id: number;
  member_code: string;
  first_name: string;
  last_name: string;
  phone: string | null;
  email: string | null;
  notes: string | null;
  notification_preferences: string | null;
  created_at: string;
  updated_at: string;
  link_id: number;
  mitzva_id: number;
  mitzva_name: string;
  bid_price: number | null;
  payment_status: string;
}

// Both counts cover the whole tables, whatever the week.
export async function getWeekStats(_weekNumber: number, _year: number): Promise<WeekStats> {
  const db = await getDb();
  const [counts] = await db.select<WeekStats>(WEEK_STATS);
  return { totalMembers: counts?.totalMembers ?? 0, totalMitzvot: counts?.totalMitzvot ?? 0 };
}

/** Every mitzva with its buyer in the week (purchase columns null when unsold), by name. */
export async function getTicketsWithPurchasers(
  weekNumber: number,
  year: number,
): Promise<TicketWithPurchaser[]> {
  const db = await getDb();
  return db.select<TicketWithPurchaser>(TICKETS_WITH_PURCHASERS, [weekNumber, year]);
}

/** Groups purchase rows by member, members in order of first appearance. */
export function groupPurchasesByMember(rows: readonly WeekPurchaseRow[]): MemberWithPurchases[] {
  const byMember = new Map<number, MemberWithPurchases>();
  for (const row of rows) {
    let entry = byMember.get(row.member_id);
    if (!entry) {
      const member: Member = {
        id: row.member_id,
        code: row.member_code,
        first_name: row.first_name,
        last_name: row.last_name,
        phone: row.phone,
        email: row.email,
        notes: row.notes,
        notification_preferences: row.notification_preferences,
        created_at: row.created_at,
        updated_at: row.updated_at,
      };
      entry = { ...member, purchases: [], total_price: 0 };
      byMember.set(row.member_id, entry);
    }
    entry.purchases.push({
      link_id: row.link_id,
      mitzva_id: row.mitzva_id,
      mitzva_name: row.mitzva_name,
      bid_price: row.bid_price,
      payment_status: row.payment_status,
    });
    entry.total_price += row.bid_price ?? 0;
  }
  return [...byMember.values()];
}

/** The week's buyers with their purchases (earliest first) and totals. */
export async function getMembersWithPurchases(
  weekNumber: number,
  year: number,
): Promise<MemberWithPurchases[]> {
  const db = await getDb();
  const rows = await db.select<WeekPurchaseRow>(WEEK_PURCHASE_ROWS, [weekNumber, year]);
  return groupPurchasesByMember(rows);
}

/** The member's purchases in the week, newest first. */
export async function getMemberTicketsWithLinks(
  memberId: number,
  weekNumber: number,
  year: number,
): Promise<TicketWithLink[]> {
  const db = await getDb();
  return db.select<TicketWithLink>(MEMBER_TICKETS_WITH_LINKS, [memberId, weekNumber, year]);
}
