// The sale at the counter through the real window: a member's card and two mitzva cards before a
// test camera, a price change, finishing without a message, and a mitzva another member holds.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { isoWeekNumber } from '../stand-ins/vendor/clock.mjs';
import { seedCongregation } from '../stand-ins/vendor-service.mjs';
import { installFakeCamera, showCard } from './fake-camera.mjs';
import { saveScreenshot, sleep, waitFor } from './harness.mjs';
import { signedInSuite } from './signed-in.mjs';

const byText = (text) => By.xpath(`//*[normalize-space()='${text}']`);
const SCAN_BUTTON = By.xpath("//button[contains(., 'התחל סריקה')]");

/** The current week: that of the Saturday on or after today. */
function currentWeek() {
  const day = new Date();
  day.setDate(day.getDate() + ((6 - day.getDay() + 7) % 7));
  const text = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
  return { week_number: isoWeekNumber(text), year: day.getFullYear() };
}

function links(profile) {
  const result = spawnSync(
    'sqlite3',
    ['-json', join(profile.configDir, 'deveror.db'),
      `SELECT m.code AS member, t.code AS mitzva, l.week_number, l.year, l.bid_price
         FROM links l JOIN members m ON m.id = l.member_id JOIN tickets t ON t.id = l.ticket_id
        WHERE l.week_number = ${currentWeek().week_number} AND l.year = ${currentWeek().year} ORDER BY l.id`],
    { encoding: 'utf8' },
  );
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.trim() ? JSON.parse(result.stdout) : [];
}

/** The status line's text of a kind (read from the document: it fades in). */
const statusText = (driver, kind) =>
  driver.executeScript(`return document.querySelector('.status-message.${kind}')?.textContent ?? ''`);

async function cartNames(driver) {
  const names = await driver.findElements(By.css('.cart-item-name'));
  return Promise.all(names.map((name) => name.getText()));
}

describe('purchase cart', () => {
  const suite = signedInSuite({ seed: true, account: seedCongregation });

  test('scans a member and two mitzvot, stores a changed price, and refuses a mitzva sold to another', async () => {
    const { driver } = suite.app;
    await installFakeCamera(driver);
    // The downloaded congregation arrives after the sign-in; the cart reads it when it opens.
    await waitFor(async () => {
      const answer = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
        window.__TAMRODEL_IPC__.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: 'SELECT COUNT(*) AS n FROM tickets', values: [] }).then(done, () => done(null));`);
      return answer?.[0]?.n === 7;
    }, 20000, 'the downloaded mitzvot');
    await driver.wait(until.elementLocated(SCAN_BUTTON), 20000).click();
    await driver.wait(until.elementLocated(By.css('.scanning-modal')), 10000);
    await saveScreenshot(driver, 'purchase-cart-empty');

    await driver.findElement(byText('אפשר')).click();
    await waitFor(async () => (await driver.findElements(By.css('.header-permission-request'))).length === 0, 10000, 'the camera');

    await showCard(driver, 'MBR-1');
    await driver.wait(until.elementTextIs(await driver.wait(until.elementLocated(By.css('.scanning-member-name')), 15000), 'אברהם לוי'), 5000);
    await showCard(driver, 'MTZ-1');
    await waitFor(async () => (await cartNames(driver)).length === 1, 15000, 'the first mitzva');
    await showCard(driver, 'MTZ-4');
    await waitFor(async () => (await cartNames(driver)).length === 2, 15000, 'the second mitzva');
    assert.deepEqual(await cartNames(driver), ['פתיחת ההיכל', 'מפטיר']);
    // The card left before the camera is not read again by the next scanner.
    await waitFor(() => driver.executeScript("return document.querySelector('.scanner-video-container video')?.style.display === 'block'"), 10000, 'the next scanner');
    await sleep(2000);
    assert.equal(await statusText(driver, 'error'), '');

    const price = (await driver.findElements(By.css('.price-input')))[1];
    await price.sendKeys(Key.chord(Key.CONTROL, 'a'));
    await price.sendKeys(Key.BACK_SPACE);
    await price.sendKeys('275');
    await waitFor(() => links(suite.app.profile).some((link) => link.mitzva === 'MTZ-4' && link.bid_price === 275), 5000, 'the stored price');
    assert.equal(await driver.findElement(By.css('.total-value')).getText(), '₪455');
    await saveScreenshot(driver, 'purchase-cart-with-cart');

    // Another member's card, then a mitzva the first one holds.
    await showCard(driver, 'MBR-4');
    await driver.wait(until.elementTextIs(driver.findElement(By.css('.scanning-member-name')), 'דוד פרץ'), 15000);
    await showCard(driver, 'MTZ-1');
    await waitFor(async () => (await statusText(driver, 'error')) === 'מצווה זו כבר נרכשה ע"י אברהם לוי', 15000, 'the refusal');
    await saveScreenshot(driver, 'purchase-cart-sold-to-another');

    // Back to the first member; the cart is read again from the database.
    await showCard(driver, 'MBR-1');
    await driver.wait(until.elementTextIs(driver.findElement(By.css('.scanning-member-name')), 'אברהם לוי'), 15000);
    await waitFor(async () => (await cartNames(driver)).length === 2, 5000, 'the stored cart');
    await driver.findElement(By.xpath("//button[contains(., 'שמור ושלח הודעה')]")).click();
    const text = await driver.wait(until.elementLocated(By.css('.message-textarea')), 15000);
    assert.match(await text.getAttribute('value'), /^שלום אברהם לוי,/);
    assert.equal(await driver.findElement(By.css('.recipient-email')).getAttribute('textContent'), 'avraham.levi@example.org');
    await saveScreenshot(driver, 'purchase-cart-preview');
    await driver.findElement(byText('חזור')).click();
    await waitFor(async () => (await statusText(driver, 'success')) === 'הרכישות נשמרו', 10000, 'the finished sale');
    assert.equal((await driver.findElements(By.css('.scanning-member-card'))).length, 0);

    // The narrow layout: the scanner strip above the cart, the floating save button.
    await driver.manage().window().setRect({ width: 700, height: 800 });
    await waitFor(async () => (await driver.findElement(By.css('.mobile-fab')).isDisplayed()), 5000, 'the narrow layout');
    await saveScreenshot(driver, 'purchase-cart-narrow');

    const { week_number, year } = currentWeek();
    assert.deepEqual(links(suite.app.profile), [
      { member: 'MBR-1', mitzva: 'MTZ-1', week_number, year, bid_price: 180 },
      { member: 'MBR-1', mitzva: 'MTZ-4', week_number, year, bid_price: 275 },
    ]);
  });
  test('a card shown while the summary preview is open changes nothing, and a failed send shows its failure', async () => {
    const { driver } = suite.app;
    await driver.manage().window().setRect({ width: 1200, height: 800 });
    await waitFor(async () => !(await driver.findElement(By.css('.mobile-fab')).isDisplayed()), 5000, 'the wide layout');
    const memberName = () => driver.executeScript("return document.querySelector('.scanning-member-name')?.textContent ?? ''");
    const videoShown = () =>
      driver.executeScript("return document.querySelector('.scanner-video-container video')?.style.display === 'block'");
    const showAfresh = async (text) => {
      await showCard(driver, null);
      await sleep(2000);
      await showCard(driver, text);
    };

    await waitFor(videoShown, 10000, 'the camera');
    await showAfresh('MBR-1');
    await waitFor(async () => (await memberName()) === 'אברהם לוי', 15000, 'the first member');
    await waitFor(async () => (await cartNames(driver)).length === 2, 5000, 'the stored cart');
    const cart = await cartNames(driver);
    await driver.findElement(By.xpath("//button[contains(., 'שמור ושלח הודעה')]")).click();
    const text = await driver.wait(until.elementLocated(By.css('.message-textarea')), 15000);
    await waitFor(async () => /^שלום אברהם לוי,/.test(await text.getAttribute('value')), 10000, 'the summary');

    // Another member's card is read (the camera stops on it), and the cart is left alone.
    await showCard(driver, 'MBR-4');
    await waitFor(async () => !(await videoShown()), 10000, 'the card read during the preview');
    await sleep(1000);
    assert.equal(await memberName(), 'אברהם לוי');
    assert.deepEqual(await cartNames(driver), cart);
    assert.equal(await driver.findElement(By.css('.recipient-email')).getAttribute('textContent'), 'avraham.levi@example.org');
    assert.match(await text.getAttribute('value'), /^שלום אברהם לוי,/);

    // No e-mail service is set up here: the send fails, the preview says so and stays open.
    await driver.findElement(byText('שלח')).click();
    const failure = () =>
      driver.executeScript("return document.querySelector('.message-preview-modal .status-message.error')?.textContent ?? ''");
    await waitFor(
      async () => (await failure()) === 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.',
      10000,
      'the failed send in the preview',
    );
    assert.equal(await statusText(driver, 'success'), '');
    // It stands below the message and is scrolled into the panel's view.
    await waitFor(
      () =>
        driver.executeScript(`const error = document.querySelector('.message-preview-modal .status-message.error').getBoundingClientRect();
          const panel = document.querySelector('.message-preview-content').getBoundingClientRect();
          return error.top >= panel.top && error.bottom <= panel.bottom;`),
      5000,
      'the failure in view',
    );
    await saveScreenshot(driver, 'purchase-cart-send-failed');

    // Once the preview closes the camera runs again, and the next card chooses its member.
    await driver.findElement(byText('חזור')).click();
    await waitFor(async () => (await statusText(driver, 'success')) === 'הרכישות נשמרו', 10000, 'the finished sale');
    await waitFor(videoShown, 10000, 'the camera after the preview');
    await showAfresh('MBR-4');
    await waitFor(async () => (await memberName()) === 'דוד פרץ', 15000, 'the next member');
  });
});
