// A congregation whose purchases fall in the current week, for the dashboard's end-to-end tests.
import { By, until } from 'selenium-webdriver';
import { seedCongregation } from '../stand-ins/vendor-service.mjs';
import { isoWeekNumber } from '../stand-ins/vendor/clock.mjs';
import { installFakeCamera } from './fake-camera.mjs';
import { waitFor } from './harness.mjs';

function localDateText(date) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The Saturday on or after today (local), as the dashboard's current week. */
export function currentWeek() {
  const today = new Date();
  const saturday = new Date(today.getFullYear(), today.getMonth(), today.getDate() + ((6 - today.getDay() + 7) % 7));
  const shabbat_date = localDateText(saturday);
  return { week_number: isoWeekNumber(shabbat_date), year: saturday.getFullYear(), shabbat_date };
}

export function dashboardCongregation() {
  const account = structuredClone(seedCongregation);
  const week = currentWeek();
  const linkedAt = `${week.shabbat_date} 09:00:00`;
  account.data.members.push({
    code: 'MBR-7',
    first_name: 'חיים "חיימקה"',
    last_name: 'ברגר',
    phone: null,
    email: null,
    notes: null,
    notification_preferences: null,
    created_at: '2024-12-01 09:00:00',
    updated_at: '2024-12-01 09:00:00',
  });
  account.data.weeks.push({
    ...week,
    // The application makes the current week's row at start, before any download: a name given
    // here would not reach it, so the week goes by its number.
    parasha_name_he: null,
    parasha_name_en: null,
    parasha_ref: null,
    is_current: 1,
    event_type: 'shabbat',
    holiday_name_he: null,
    holiday_name_en: null,
  });
  const purchase = (member_code, ticket_code, bid_price, payment_status) => ({
    member_code,
    ticket_code,
    week_number: week.week_number,
    year: week.year,
    bid_price,
    linked_at: linkedAt,
    payment_status,
    reminder_sent_at: null,
  });
  account.data.links.push(
    purchase('MBR-1', 'MTZ-1', 180.5, 'paid'),
    purchase('MBR-1', 'MTZ-3', 100, 'unpaid'),
    purchase('MBR-7', 'MTZ-4', 250, 'unpaid'),
  );
  return { account, week };
}

/** What shows that the dashboard's table is there after the sign-in. */
export const DASHBOARD_READY = '.dashboard-desktop .member-first-row';

/** Opens the purchase cart from the dashboard with the test camera, allowed. */
export async function openCartWithCamera(driver) {
  await installFakeCamera(driver);
  await driver.findElement(By.css('.dashboard-desktop .scan-btn')).click();
  await driver.wait(until.elementLocated(By.css('.scanning-modal')), 10000);
  await driver.findElement(By.xpath("//button[normalize-space()='אפשר']")).click();
  await waitFor(async () => (await driver.findElements(By.css('.header-permission-request'))).length === 0, 10000, 'the camera');
}
