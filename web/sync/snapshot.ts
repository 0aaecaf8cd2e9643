// The whole local data set in upload form.
import { readLocalDataSet } from '../data/local-data-set';
import type { SyncSnapshot } from './types';

export async function buildSyncSnapshot(): Promise<SyncSnapshot> {
  const { members, tickets, weeks, links } = await readLocalDataSet();
  return {
    members: members.map((m) => ({
      code: m.code,
      first_name: m.first_name,
      last_name: m.last_name,
      phone: m.phone,
      email: m.email,
      notes: m.notes,
      notification_preferences: m.notification_preferences,
      created_at: m.created_at,
      updated_at: m.updated_at,
    })),
    tickets: tickets.map((t) => ({
      code: t.code,
      name: t.name,
      price: t.price,
      notes: t.notes,
      created_at: t.created_at,
      available_on_holidays: t.available_on_holidays,
      holidays_only: t.holidays_only,
    })),
    links: links.map((l) => ({
      member_code: l.member_code,
      ticket_code: l.ticket_code,
      week_number: l.week_number,
      year: l.year,
      bid_price: l.bid_price,
      linked_at: l.linked_at,
      payment_status: l.payment_status,
      reminder_sent_at: l.reminder_sent_at,
    })),
    weeks: weeks.map((w) => ({
      week_number: w.week_number,
      year: w.year,
      parasha_name_he: w.parasha_name_he,
      parasha_name_en: w.parasha_name_en,
      parasha_ref: w.parasha_ref,
      shabbat_date: w.shabbat_date,
      is_current: w.is_current,
      event_type: w.event_type,
      holiday_name_he: w.holiday_name_he,
      holiday_name_en: w.holiday_name_en,
    })),
  };
}
