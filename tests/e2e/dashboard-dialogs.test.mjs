// The dashboard's dialogs that the archive tab opens, through the real window: the
// edit-purchase dialog (a price saved from it reaches the home tab) and the reminder dialog of
// one sold mitzva. Needs the real archive screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { startVendorService } from '../stand-ins/vendor-service.mjs';
import { dashboardCongregation, signInToDashboard } from './dashboard-fixture.mjs';
import { saveScreenshot, startApp, waitFor, waitForApp } from './harness.mjs';

describe('dashboard dialogs from the archive', () => {
  const { account, week } = dashboardCongregation();
  let vendor;
  let app;

  before(async () => {
    vendor = await startVendorService({ seed: { accounts: [account] } });
    app = await startApp();
    await waitForApp(app.driver);
    await signInToDashboard(app.driver, account);
    await app.driver.manage().window().setRect({ width: 1400, height: 900 });
  });
  after(async () => {
    await app?.stop();
    await vendor?.stop();
  });

  const openArchive = async (driver) => {
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab') and contains(., 'ארכיון')]")).click();
  };

  test('edits a purchase from the archive and the home tab shows the new price', async () => {
    const { driver } = app;
    await openArchive(driver);
    const card = await driver.wait(until.elementLocated(By.xpath(`//*[normalize-space()='שבוע ${week.week_number}']`)), 20000);
    await card.click();
    // The first edit button is the first buyer's (ברגר): the editor opens on that buyer's mitzva.
    await (await driver.wait(until.elementLocated(By.css('button[title="ערוך"]')), 10000)).click();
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

  test('opens the reminder dialog of a sold mitzva from the year summary', async () => {
    const { driver } = app;
    await openArchive(driver);
    await (await driver.wait(until.elementLocated(By.css('.unpaid-item-btn')), 20000)).click();
    // The dialog's prefilled message is editable.
    await driver.wait(until.elementLocated(By.css('textarea')), 5000);
    await saveScreenshot(driver, 'dashboard-mitzva-reminder-dialog');
  });
});
