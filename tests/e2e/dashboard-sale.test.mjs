// A sale from the dashboard through the real window: the cart opens from the table, the test
// camera shows a member card and a mitzva card, and once the cart closes the table shows the
// purchase; two members served one right after the other each get their own mitzva.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, currentWeek, dashboardCongregation } from './dashboard-fixture.mjs';
import { signedInSuite } from './signed-in.mjs';
import { installFakeCamera, showCard } from './fake-camera.mjs';
import { saveScreenshot, waitFor } from './harness.mjs';

const cartNames = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('.cart-item-name')].map((name) => name.textContent)");

/** The week's purchases on disk, as member and mitzva codes in the order written. */
function weekPurchases(profile) {
  const { week_number, year } = currentWeek();
  const result = spawnSync(
    'sqlite3',
    ['-json', join(profile.configDir, 'deveror.db'),
      `SELECT m.code AS member, t.code AS mitzva FROM links l
         JOIN members m ON m.id = l.member_id JOIN tickets t ON t.id = l.ticket_id
        WHERE l.week_number = ${week_number} AND l.year = ${year} ORDER BY l.id`],
    { encoding: 'utf8' },
  );
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.trim() ? JSON.parse(result.stdout) : [];
}

/**
 * Shows a card and waits until the scanner has handed it over: every handled code gives a new
 * scanner, so the card counts as read once another scanner's picture runs.
 */
async function showAndWaitForNextScanner(driver, text) {
  await driver.executeScript("const video = document.querySelector('.scanner-video-container video'); if (video) video.dataset.seen = '1';");
  await showCard(driver, text);
  await waitFor(
    () =>
      driver.executeScript(
        "const video = document.querySelector('.scanner-video-container video'); return !!video && !video.dataset.seen && video.style.display === 'block';",
      ),
    15000,
    `the scanner after ${text}`,
  );
}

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

  test('two members served in quick succession each get their own mitzva', async () => {
    const { driver, profile } = suite.app;
    const before = weekPurchases(profile);
    await driver.findElement(By.css('.dashboard-desktop .scan-btn')).click();
    await driver.wait(until.elementLocated(By.css('.scanning-modal')), 10000);
    await waitFor(
      () => driver.executeScript("return document.querySelector('.scanner-video-container video')?.style.display === 'block'"),
      15000,
      'the camera',
    );
    // Each card follows the last as soon as the scanner has taken it, without waiting for the screen.
    for (const card of ['MBR-2', 'MTZ-5', 'MBR-3', 'MTZ-6']) await showAndWaitForNextScanner(driver, card);
    await waitFor(async () => (await cartNames(driver)).length === 1, 10000, 'the second member\'s cart');
    assert.equal(await driver.findElement(By.css('.scanning-member-name')).getText(), 'יעקב מזרחי');
    assert.deepEqual(await cartNames(driver), ['גלילה']);
    assert.deepEqual(weekPurchases(profile), [
      ...before,
      { member: 'MBR-2', mitzva: 'MTZ-5' },
      { member: 'MBR-3', mitzva: 'MTZ-6' },
    ]);
    await saveScreenshot(driver, 'dashboard-cart-second-member');
    await driver.findElement(By.css('.scanning-modal-close')).click();
  });
});
