// The records of the local database, as its queries answer them.

export interface Member {
  id: number;
  code: string;
  first_name: string;
  last_name: string;
  phone: string | null;
  email: string | null;
  notes: string | null;
  notification_preferences: string | null;
  created_at: string;
  updated_at: string;
}

export interface MemberWithPurchaseCount extends Member {
  purchase_count: number;
  /** Sum of the prices of the member's purchases in every week. */
  purchase_total: number;
  /** Sum of the prices of those purchases not marked paid. */
  debt_total: number;
}

export interface Ticket {
  id: number;
  code: string;
  name: string;
  price: number | null;
  created_at: string;
  notes: string | null;
  available_on_holidays: number | null;
  holidays_only: number | null;
}

export interface Week {
  id: number;
  week_number: number;
  year: number;
  parasha_name_he: string | null;
  parasha_name_en: string | null;
  parasha_ref: string | null;
  shabbat_date: string | null;
  is_current: number;
  created_at: string;
  event_type: string | null;
  holiday_name_he: string | null;
  holiday_name_en: string | null;
}

export interface Setting {
  key: string;
  value: string;
  updated_at: string;
}

export interface Link {
  id: number;
  member_id: number;
  ticket_id: number;
  linked_at: string;
  week_number: number;
  year: number;
  bid_price: number | null;
  payment_status: string | null;
  reminder_sent_at: string | null;
}

export type PaymentStatus = 'paid' | 'unpaid';

export interface WeekStats {
  totalMembers: number;
  totalMitzvot: number;
}

export interface TicketWithPurchaser extends Ticket {
  purchaser_id: number | null;
  purchaser_name: string | null;
  purchaser_phone: string | null;
  purchaser_email: string | null;
  bid_price: number | null;
  link_id: number | null;
  payment_status: string | null;
  reminder_sent_at: string | null;
}

export interface WeekPurchase {
  link_id: number;
  mitzva_id: number;
  mitzva_name: string;
  bid_price: number | null;
  payment_status: string;
}

export interface MemberWithPurchases extends Member {
  purchases: WeekPurchase[];
  total_price: number;
}

export interface TicketWithLink extends Ticket {
  bid_price: number | null;
  link_id: number;
}

export interface ParashaRecord {
  nameHe: string;
  nameEn: string;
  ref: string;
}

export interface EventInfo {
  parasha?: ParashaRecord;
}
