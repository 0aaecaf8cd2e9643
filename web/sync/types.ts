// The data sets exchanged with the service.

export type { CloudDataSet } from '../data/cloud-data-set';

export interface SnapshotMember {
  code: unknown;
  first_name: unknown;
  last_name: unknown;
  phone: unknown;
  email: unknown;
  notes: unknown;
  notification_preferences: unknown;
  created_at: unknown;
  updated_at: unknown;
}

export interface SnapshotTicket {
  code: unknown;
  name: unknown;
  price: unknown;
  notes: unknown;
  created_at: unknown;
  available_on_holidays: unknown;
  holidays_only: unknown;
}

export interface SnapshotLink {
  member_code: unknown;
  ticket_code: unknown;
  week_number: unknown;
  year: unknown;
  bid_price: unknown;
  linked_at: unknown;
  payment_status: unknown;
  reminder_sent_at: unknown;
}

export interface SnapshotWeek {
  week_number: unknown;
  year: unknown;
  parasha_name_he: unknown;
  parasha_name_en: unknown;
  parasha_ref: unknown;
  shabbat_date: unknown;
  is_current: unknown;
  event_type: unknown;
  holiday_name_he: unknown;
  holiday_name_en: unknown;
}

/** The body of an upload: the whole local data set, without local ids. */
export interface SyncSnapshot {
  members: SnapshotMember[];
  tickets: SnapshotTicket[];
  links: SnapshotLink[];
  weeks: SnapshotWeek[];
}
