// The dashboard through the real window: the seeded week after sign-in, the paid toggle, the
// purchase report in the Downloads folder, the user menu and the reminder dialog.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, dashboardCongregation } from './dashboard-fixture.mjs';
import { signedInSuite } from './signed-in.mjs';
import { saveScreenshot, waitFor } from './harness.mjs';

const rowTexts = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('.data-table tbody tr')].map((row) => [...row.cells].map((c) => c.textContent))",
  );

describe('dashboard', () => {
  const { account, week } = dashboardCongregation();
  const suite = signedInSuite({ seed: { accounts: [account] }, account, readyCss: DASHBOARD_READY });

  test('shows the seeded week: header, counts, rows, progress and unpaid buyers', async () => {
    const { driver } = suite.app;
    await driver.manage().window().setRect({ width: 1400, height: 900 });
    const text = async (css) => (await driver.findElement(By.css(css))).getText();
    assert.equal(await text('.shabbat-parasha'), `שבוע ${week.week_number}`);
    assert.equal(await text('.shabbat-date'), week.shabbat_date);
    assert.equal(await text('.header-user-name'), account.contact_name);
    assert.equal(await text('.header-user-avatar'), 'מא');
    assert.equal(await text('.table-count'), '2 מתפללים • 3 מצוות • ₪530.5');
    assert.deepEqual(await rowTexts(driver), [
      ['חבחיים "חיימקה" ברגר', 'מפטיר', '₪250', 'ממתין', ''],
      ['אלאברהם לוי050-5550101', 'פתיחת ההיכל', '₪180.5', 'שולם', ''],
      ['עלייה לתורה - שלישי', '₪100', 'ממתין'],
    ]);
    assert.equal(await text('.progress-bar-header'), '34% נגבה₪180.5 / ₪530.5');
    assert.equal((await driver.findElements(By.css('.unpaid-item'))).length, 2);
    assert.equal(await text('.unpaid-total'), '₪350');
    // The badges count all members and mitzvot.
    const badges = await driver.findElements(By.css('.nav-tab-badge'));
    assert.deepEqual(await Promise.all(badges.map((b) => b.getText())), ['7', '7']);
    await saveScreenshot(driver, 'dashboard-home');
  });

  test('marks a buyer paid and downloads the report with the exact bytes', async () => {
    const { driver } = suite.app;
    const buttons = await driver.findElements(By.css('.table-actions .table-action-btn:last-child'));
    await buttons[1].click();
    await driver.wait(until.elementLocated(By.css('.table-action-btn.paid')), 10000);
    assert.equal((await driver.findElements(By.css('.unpaid-item'))).length, 1);

    const downloads = suite.app.profile.env.XDG_DOWNLOAD_DIR;
    const name = `דוח_רכישות_שבוע_${week.week_number}_${week.year}.csv`;
    await driver.findElement(By.css('.export-btn')).click();
    await driver.wait(until.elementLocated(By.css('.export-btn.exporting')), 2000);
    // The members screens' exporting overlay is not drawn over the dashboard's button (or the page).
    assert.equal(
      await driver.executeScript("return getComputedStyle(document.querySelector('.export-btn.exporting'), '::before').content"),
      'none',
    );
    await saveScreenshot(driver, 'dashboard-report-downloaded');
    const toast = await driver.wait(until.elementLocated(By.css('.toast')), 5000);
    assert.match(await toast.getText(), new RegExp(`המסמך "${name}" הורד בהצלחה`));
    await waitFor(() => readdirSync(downloads).includes(name), 10000, 'the report');
    const expected =
      '\uFEFFשם מתפלל,טלפון,מצווה,מחיר,סטטוס תשלום\n' +
      '"חיים ""חיימקה"" ברגר","","מפטיר","250","ממתין"\n' +
      '"אברהם לוי","050-5550101","פתיחת ההיכל","180.5","שולם"\n' +
      '"אברהם לוי","050-5550101","עלייה לתורה - שלישי","100","שולם"';
    await waitFor(() => readFileSync(join(downloads, name)).equals(Buffer.from(expected, 'utf8')), 5000, 'the report bytes');
  });

  test('opens the user menu and the reminder dialog for all unpaid buyers', async () => {
    const { driver } = suite.app;
    await driver.findElement(By.css('.header-user')).click();
    await driver.wait(until.elementLocated(By.css('.header-user-dropdown .logout')), 5000);
    await saveScreenshot(driver, 'dashboard-user-menu');
    await driver.findElement(By.css('.table-title')).click();
    await waitFor(async () => (await driver.findElements(By.css('.header-user-dropdown'))).length === 0, 5000, 'the menu to close');

    await driver.findElement(By.css('.send-all-btn')).click();
    const dialog = await driver.wait(until.elementLocated(By.css('[role="dialog"]')), 5000);
    // The one buyer who owes has no address: nobody to send to, and the dialog says so.
    await waitFor(async () => /\(1 ללא מייל\)/.test(await dialog.getText()), 5000, 'the recipients');
    assert.match(await dialog.getText(), /שליחת תזכורת ל-0 מתפללים/);
    await saveScreenshot(driver, 'dashboard-reminder-dialog');
  });
});
