// The window after its page's process ended (a crash of the engine or its graphics driver): the
// host loads the application again by itself, signed in, on the dashboard with every sale, and
// tells the operator once; a page that keeps ending stops at the plain error page. The page
// process is killed from outside, which ends the driver's session with it, so each test drives an
// application it started itself and attaches to it anew after each end.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { DASHBOARD_READY, dashboardCongregation, openCartWithCamera } from './dashboard-fixture.mjs';
import { showCard } from './fake-camera.mjs';
import { saveScreenshot, sleep, startAttachedApp, waitFor, waitForApp } from './harness.mjs';
import { LOGIN_BUTTON, signIn, vendorSuite } from './signed-in.mjs';

const RELOADED = /the page's process crashed; loading the application again/g;
const GAVE_UP = /the page's process crashed, 3 times within 60 s; showing the error page/;
const RESTART_NOTICE = 'החלון הופעל מחדש לאחר תקלה';
const TABLE_WITH_SALE = '3 מתפללים • 4 מצוות • ₪680.5';

/**
 * Kills the page's process, waits for the host to start another and attaches to the page it
 * loads; answers the new session once that page has loaded. (A process killed before it has
 * told WebKit its id would take the whole application with it, in WebKit's own launcher: a real
 * page process gets far past that point before any page runs.)
 */
async function endPageProcess(app) {
  const killed = app.webProcess();
  assert.ok(killed, 'no page process to kill');
  process.kill(killed, 'SIGKILL');
  await waitFor(() => {
    const now = app.webProcess();
    return now && now !== killed;
  }, 10000, 'a new page process');
  const driver = await app.attach();
  await waitForApp(driver);
  return driver;
}

const tableCount = (driver) => driver.findElement(By.css('.table-count')).getText();

describe('the window after its page process ended', () => {
  const { account } = dashboardCongregation();
  const { apps } = vendorSuite({ accounts: [account] });

  test('comes back by itself, signed in on the dashboard with the sale, and again after a second end', async () => {
    const app = await startAttachedApp();
    apps.push(app);
    await signIn(app.driver, account, DASHBOARD_READY);
    await openCartWithCamera(app.driver);
    await showCard(app.driver, 'MBR-5');
    await app.driver.wait(until.elementTextIs(await app.driver.wait(until.elementLocated(By.css('.scanning-member-name')), 15000), 'שמואל ביטון'), 5000);
    await showCard(app.driver, 'MTZ-2');
    await app.driver.wait(until.elementLocated(By.xpath("//span[@class='cart-item-name' and normalize-space()='הוצאת ספר תורה']")), 15000);
    await app.driver.findElement(By.css('.scanning-modal-close')).click();
    await waitFor(async () => (await tableCount(app.driver)) === TABLE_WITH_SALE, 10000, 'the sale in the table');

    for (const end of [1, 2]) {
      const endedAt = Date.now();
      const driver = await endPageProcess(app);
      // Told once, on the page that came back; the toast lives 3 seconds.
      await waitFor(
        async () => (await driver.findElements(By.xpath(`//div[@class='toast-message' and normalize-space()='${RESTART_NOTICE}']`))).length > 0,
        10000,
        'the notice of the restart',
      );
      await driver.wait(until.elementLocated(By.css(DASHBOARD_READY)), Math.max(0, endedAt + 10000 - Date.now()));
      assert.ok(Date.now() - endedAt < 10000, `the dashboard came back after ${Date.now() - endedAt} ms`);
      if (end === 1) await saveScreenshot(driver, 'page-restarted-dashboard');
      await waitFor(async () => (await tableCount(driver)) === TABLE_WITH_SALE, 10000, 'the sale after the restart');
      const rows = await driver.executeScript(
        "return [...document.querySelectorAll('.dashboard-desktop .data-table tbody tr')].map((row) => row.textContent)",
      );
      assert.ok(rows.some((row) => row.includes('שמואל ביטון') && row.includes('הוצאת ספר תורה₪150')), rows.join('\n'));
      assert.equal(await driver.executeScript('return location.search'), '', 'the restart mark stays in the address');
      assert.equal(app.log().match(RELOADED)?.length, end, app.log());
    }
    // The notice is not repeated by an ordinary reload of the page.
    await app.driver.navigate().refresh();
    await app.driver.wait(until.elementLocated(By.css(DASHBOARD_READY)), 20000);
    await sleep(1500);
    assert.equal((await app.driver.findElements(By.css('.toast-message'))).length, 0);
  });

  test('three ends within a minute show the error page, which stays until the operator tries again', async () => {
    const app = await startAttachedApp();
    apps.push(app);
    await waitForApp(app.driver);
    let driver;
    for (let end = 0; end < 3; end++) driver = await endPageProcess(app);
    const retry = await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='נסה שוב']")), 10000);
    assert.equal(await driver.executeScript('return location.pathname'), '/page-ended.html');
    assert.match(app.log(), GAVE_UP);
    await saveScreenshot(driver, 'page-ended');

    // No more reloads: the same page process and the same page a while later.
    const pageProcess = app.webProcess();
    await sleep(3000);
    assert.equal(app.webProcess(), pageProcess);
    assert.equal(app.log().match(RELOADED)?.length, 2);
    assert.equal(await driver.executeScript('return location.pathname'), '/page-ended.html');

    await retry.click();
    await driver.wait(until.elementLocated(LOGIN_BUTTON), 15000);
  });
});
