// A sale from the dashboard through the real window: the cart opens from the table, the test
// camera shows a member card and a mitzva card, and once the cart closes the table shows the
// purchase; two members served one right after the other each get their own mitzva. A sale made
// while the service is away survives a kill and goes up once it answers.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, currentWeek, dashboardCongregation, openCartWithCamera } from './dashboard-fixture.mjs';
import { LOGIN_BUTTON, signIn, signedInSuite, vendorSuite } from './signed-in.mjs';
import { showCard } from './fake-camera.mjs';
import { freshProfile, saveScreenshot, startApp, waitFor, waitForApp } from './harness.mjs';

/** The week's purchase of the member and mitzva codes, with the not-uploaded mark, as SQL. */
function saleQuery(memberCode, mitzvaCode) {
  const { week_number, year } = currentWeek();
  return `SELECT l.id, (SELECT value FROM settings WHERE key = 'cloud_upload_pending') AS pending
      FROM links l JOIN members m ON m.id = l.member_id JOIN tickets t ON t.id = l.ticket_id
     WHERE m.code = '${memberCode}' AND t.code = '${mitzvaCode}' AND l.week_number = ${week_number} AND l.year = ${year}`;
}

const databaseOf = (profile) => join(profile.configDir, 'deveror.db');

/** That purchase on disk ({ id, pending }), or null. */
function storedSale(profile, memberCode, mitzvaCode) {
  const result = spawnSync('sqlite3', ['-json', databaseOf(profile), saleQuery(memberCode, mitzvaCode)], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.trim() ? JSON.parse(result.stdout)[0] : null;
}

/**
 * Asks for the purchase over and over through one sqlite3 process and kills the application the
 * moment it shows, within a fraction of a millisecond; answers what was seen then.
 */
function killOnceStored(pid, profile, memberCode, mitzvaCode, timeoutMs) {
  const cli = spawn('sqlite3', ['-json', databaseOf(profile)], { stdio: ['pipe', 'pipe', 'inherit'] });
  const ask = () => cli.stdin.write(`${saleQuery(memberCode, mitzvaCode)};\nSELECT 'end' AS done;\n`);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      cli.kill();
      reject(new Error('timed out waiting for the row on disk'));
    }, timeoutMs);
    let buffered = '';
    cli.stdout.setEncoding('utf8');
    cli.stdout.on('data', (chunk) => {
      buffered += chunk;
      const end = buffered.indexOf('[{"done":"end"}]');
      if (end < 0) return;
      const answer = buffered.slice(0, end).trim();
      buffered = buffered.slice(buffered.indexOf('\n', end) + 1);
      if (!answer) return ask();
      process.kill(pid, 'SIGKILL');
      clearTimeout(timer);
      cli.stdin.end();
      resolve(JSON.parse(answer)[0]);
    });
    ask();
  });
}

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
    await openCartWithCamera(driver);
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
    // The last test's mitzva card is taken away first: a card before the camera when the cart
    // opens is read, and would be refused for want of a member.
    await showCard(driver, null);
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

describe('a sale while the service is away', () => {
  const { account } = dashboardCongregation();
  const suite = vendorSuite({ accounts: [account] });

  test('survives a kill right after the row is written and reaches the service once it answers', async () => {
    const { vendor, apps } = suite;
    const profile = freshProfile();
    const first = await startApp({ profile });
    apps.push(first);
    await signIn(first.driver, account, DASHBOARD_READY);
    // Away: every upload fails as an unreachable service's would.
    vendor.failNext({ path: 'sync.php', method: 'POST', status: 503, times: 1000 });
    await openCartWithCamera(first.driver);
    await showCard(first.driver, 'MBR-5');
    await first.driver.wait(until.elementTextIs(await first.driver.wait(until.elementLocated(By.css('.scanning-member-name')), 15000), 'שמואל ביטון'), 5000);
    const pid = first.pid();
    await showCard(first.driver, 'MTZ-2');
    // Killed the moment the row can be seen: its mark must be there with it (one transaction).
    const seen = await killOnceStored(pid, profile, 'MBR-5', 'MTZ-2', 15000);
    assert.ok(seen.pending, 'the row was written without its not-uploaded mark');
    await first.stop();
    apps.pop();
    assert.ok(storedSale(profile, 'MBR-5', 'MTZ-2')?.pending, 'the row or its mark is gone after the kill');

    // The service answers again; the next start uploads before it downloads.
    vendor.clearFailures();
    vendor.requests.length = 0;
    const second = await startApp({ profile });
    apps.push(second);
    await waitForApp(second.driver);
    await waitFor(
      async () =>
        (await second.driver.findElements(By.css(DASHBOARD_READY))).length > 0 ||
        (await second.driver.findElements(LOGIN_BUTTON)).length > 0,
      30000,
      'the dashboard or the login',
    );
    if ((await second.driver.findElements(LOGIN_BUTTON)).length > 0) await signIn(second.driver, account, DASHBOARD_READY);
    const carries = (request) =>
      request.endpoint === 'sync.php' && request.method === 'POST' &&
      request.body?.links?.some((link) => link.member_code === 'MBR-5' && link.ticket_code === 'MTZ-2');
    await waitFor(() => vendor.requests.some(carries), 30000, 'the upload of the sale');
    const upload = vendor.requests.findIndex(carries);
    const download = vendor.requests.findIndex((r) => r.endpoint === 'sync.php' && r.method === 'GET');
    assert.ok(download === -1 || upload < download, 'the download went before the upload');
    await waitFor(() => vendor.requests.some((r) => r.endpoint === 'sync.php' && r.method === 'GET' && r.status === 200), 30000, 'the download');
    await waitFor(() => storedSale(profile, 'MBR-5', 'MTZ-2')?.pending === null, 10000, 'the sale kept, nothing pending');
  });
});
