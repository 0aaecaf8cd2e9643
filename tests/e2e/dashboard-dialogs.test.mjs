// The dashboard's dialogs that the archive tab opens, through the real window: the
// edit-purchase dialog (a price saved from it reaches the home tab) and the reminder dialog of
// one sold mitzva, which names a purchase the buyer still owes.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, dashboardCongregation } from './dashboard-fixture.mjs';
import { signedInSuite } from './signed-in.mjs';
import { saveScreenshot, waitFor } from './harness.mjs';

describe('dashboard dialogs from the archive', () => {
  const { account, week } = dashboardCongregation();
  const suite = signedInSuite({ seed: { accounts: [account] }, account, readyCss: DASHBOARD_READY });
  before(async () => {
    await suite.app.driver.manage().window().setRect({ width: 1400, height: 900 });
  });

  /** Opens the archive tab and the current week's card in it. */
  const openWeekCard = async (driver) => {
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab') and contains(., 'ארכיון')]")).click();
    const heading = By.xpath(`//*[contains(@class, 'archive-card__header')][.//h3[normalize-space()='שבוע ${week.week_number}']]`);
    await driver.wait(until.elementLocated(heading), 20000);
    if ((await driver.findElements(By.css('.archive-card--open'))).length === 0) await driver.findElement(heading).click();
    await driver.wait(until.elementLocated(By.css('.archive-card--open .archive-card__content')), 5000);
  };

  test('edits a purchase from the archive and the home tab shows the new price', async () => {
    const { driver } = suite.app;
    await openWeekCard(driver);
    await driver
      .findElement(By.xpath("//table[contains(@class, 'archive-table')]//tr[contains(., 'ברגר')]//button[@title='ערוך']"))
      .click();
    const price = await driver.wait(until.elementLocated(By.id('edit-purchase-price')), 5000);
    assert.equal(await price.getAttribute('value'), '250');
    await saveScreenshot(driver, 'dashboard-edit-purchase-dialog');
    await price.clear();
    await price.sendKeys('275');
    await driver.findElement(By.xpath("//button[normalize-space()='שמור']")).click();
    await driver.wait(until.elementLocated(By.xpath("//*[normalize-space()='הרכישה עודכנה בהצלחה']")), 10000);
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab') and contains(., 'דף הבית')]")).click();
    await waitFor(
      async () => (await driver.findElement(By.css('.table-count')).getText()) === '2 מתפללים • 3 מצוות • ₪555.5',
      10000,
      'the new price on the home tab',
    );
  });

  test('reminds a buyer from the archive of the mitzva still owed, not of one paid', async () => {
    const { driver } = suite.app;
    await openWeekCard(driver);
    // לוי paid for פתיחת ההיכל and owes for עלייה לתורה - שלישי.
    await driver.findElement(By.xpath("//*[contains(@class, 'archive-owing__row')][contains(., 'לוי')]//button")).click();
    await driver.wait(until.elementLocated(By.id('mitzva-reminder-message')), 5000);
    const dialog = await driver.findElement(By.css('[role="dialog"]')).getText();
    assert.match(dialog, /מצווה: עלייה לתורה - שלישי/);
    assert.match(dialog, /סכום: ₪100/);
    await saveScreenshot(driver, 'dashboard-mitzva-reminder-dialog');
  });
});
