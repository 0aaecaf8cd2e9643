// A small congregation for trying the application by hand and for tests that want a full data
// set: one account, six members, seven mitzvot and three past weeks with purchases.
import { isoWeekNumber } from './clock.mjs';

const week = (shabbat_date, parasha_name_he, parasha_name_en, parasha_ref) => ({
  week_number: isoWeekNumber(shabbat_date),
  year: Number(shabbat_date.slice(0, 4)),
  parasha_name_he,
  parasha_name_en,
  parasha_ref,
  shabbat_date,
  is_current: 0,
  event_type: 'shabbat',
  holiday_name_he: null,
  holiday_name_en: null,
});

const weeks = [
  week('2025-01-04', 'ויגש', 'Vayigash', 'Genesis 44:18-47:27'),
  week('2025-01-11', 'ויחי', 'Vayechi', 'Genesis 47:28-50:26'),
  week('2025-01-18', 'שמות', 'Shemot', 'Exodus 1:1-6:1'),
];

const member = (n, first_name, last_name, phone, email, notification_preferences = null) => ({
  code: `MBR-${n}`,
  first_name,
  last_name,
  phone,
  email,
  notes: null,
  notification_preferences,
  created_at: '2024-12-01 09:00:00',
  updated_at: '2024-12-01 09:00:00',
});

const ticket = (n, name, price, available_on_holidays = 1, holidays_only = 0) => ({
  code: `MTZ-${n}`,
  name,
  price,
  notes: null,
  created_at: '2024-12-01 09:00:00',
  available_on_holidays,
  holidays_only,
});

const purchase = (
  w,
  member_code,
  ticket_code,
  bid_price,
  payment_status,
  reminder_sent_at = null,
) => ({
  member_code,
  ticket_code,
  week_number: weeks[w].week_number,
  year: weeks[w].year,
  bid_price,
  linked_at: `${weeks[w].shabbat_date} 19:30:00`,
  payment_status,
  reminder_sent_at,
});

export const seedCongregation = Object.freeze({
  email: 'office@example.org',
  password: 'tamrodel-demo-5785',
  contact_name: 'משה אברהמי',
  synagogue_name: 'בית הכנסת אהל יעקב',
  phone: '03-5550100',
  data: {
    members: [
      member(1, 'אברהם', 'לוי', '050-5550101', 'avraham.levi@example.org', 'email'),
      member(2, 'יצחק', 'כהן', '050-5550102', 'yitzhak.cohen@example.org', 'email,whatsapp'),
      member(3, 'יעקב', 'מזרחי', '052-5550103', null, 'whatsapp'),
      member(4, 'דוד', 'פרץ', null, 'david.peretz@example.org'),
      member(5, 'שמואל', 'ביטון', '054-5550105', 'shmuel.biton@example.org', 'sms'),
      member(6, 'יוסף', 'אזולאי', '053-5550106', null),
    ],
    tickets: [
      ticket(1, 'פתיחת ההיכל', 180),
      ticket(2, 'הוצאת ספר תורה', 150),
      ticket(3, 'עלייה לתורה - שלישי', 100),
      ticket(4, 'מפטיר', 250),
      ticket(5, 'הגבהה', 120),
      ticket(6, 'גלילה', 80),
      ticket(7, 'חתן תורה', 500, 1, 1),
    ],
    weeks,
    links: [
      purchase(0, 'MBR-1', 'MTZ-1', 180, 'paid'),
      purchase(0, 'MBR-2', 'MTZ-4', 300, 'paid'),
      purchase(0, 'MBR-3', 'MTZ-5', 120, 'unpaid', '2025-01-08 10:15:00'),
      purchase(1, 'MBR-4', 'MTZ-1', 200, 'unpaid'),
      purchase(1, 'MBR-1', 'MTZ-3', 100, 'paid'),
      purchase(1, 'MBR-5', 'MTZ-6', 80, 'unpaid'),
      purchase(2, 'MBR-2', 'MTZ-2', 150, 'unpaid'),
      purchase(2, 'MBR-6', 'MTZ-4', 260, 'paid'),
      purchase(2, 'MBR-3', 'MTZ-6', 80, 'unpaid'),
    ],
  },
});

/** Puts a seed into a state: `true` for the congregation above, or `{ accounts: [...] }`. */
export function applySeed(state, seed) {
  if (!seed) return;
  const accounts = seed === true ? [seedCongregation] : (seed.accounts ?? []);
  for (const account of accounts) state.addAccount(structuredClone(account));
}
