// A sale from the dashboard through the real window: the cart opens from the table, the test
// camera shows a member card and a mitzva card, and once the cart closes the table shows the
// purchase.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, dashboardCongregation } from './dashboard-fixture.mjs';
import { signedInSuite } from './signed-in.mjs';
import { installFakeCamera, showCard } from './fake-camera.mjs';
import { saveScreenshot, waitFor } from './harness.mjs';

const cartNames = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('.cart-item-name')].map((name) => name.textContent)");

describe('a sale from the dashboard', () => {
  const { account } = dashboardCongregation();
  const suite = signedInSuite({ seed: { accounts: [account] }, account, readyCss: DASHBOARD_READY });

  test('buys with the test camera and the table shows the purchase after the cart closes', async () => {
    const { driver } = suite.app;
    await installFakeCamera(driver);
    await driver.findElement(By.css('.dashboard-desktop .scan-btn')).click();
    await driver.wait(until.elementLocated(By.css('.scanning-modal')), 10000);
    await driver.findElement(By.xpath("//button[normalize-space()='אפשר']")).click();
    await waitFor(async () => (await driver.findElements(By.css('.header-permission-request'))).length === 0, 10000, 'the camera');

    await showCard(driver, 'MBR-5');
    const name = await driver.wait(until.elementLocated(By.css('.scanning-member-name')), 15000);
    await driver.wait(until.elementTextIs(name, 'שמואל ביטון'), 5000);
    await showCard(driver, 'MTZ-2');
    await waitFor(async () => (await cartNames(driver)).includes('הוצאת ספר תורה'), 15000, 'the mitzva in the cart');
    await saveScreenshot(driver, 'dashboard-cart');
    await driver.findElement(By.css('.scanning-modal-close')).click();

    await waitFor(
      async () =>
        (await driver.findElement(By.css('.table-count')).getText()) === '3 מתפללים • 4 מצוות • ₪680.5',
      10000,
      'the new purchase in the table',
    );
    const rows = await driver.executeScript(
      "return [...document.querySelectorAll('.dashboard-desktop .data-table tbody tr')].map((row) => row.textContent)",
    );
    assert.ok(rows.some((row) => row.includes('שמואל ביטון') && row.includes('הוצאת ספר תורה₪150')), rows.join('\n'));
  });
});
