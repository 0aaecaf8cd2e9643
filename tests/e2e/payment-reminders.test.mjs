// Payment reminders through the real window: the bulk reminder from the unpaid widget through
// the e-mail web API stand-in (one address refused, then reached by a second press), connecting
// Gmail from the dashboard's header against the Google stand-ins, and one buyer's reminder and
// one mitzva's reminder arriving through Gmail.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { installTestBrowser } from '../stand-ins/desktop-browser.mjs';
import { startEmailApiService } from '../stand-ins/email-api-service.mjs';
import { startGoogleService, testAccount, testClient } from '../stand-ins/google-service.mjs';
import { startVendorService } from '../stand-ins/vendor-service.mjs';
import { DASHBOARD_READY, dashboardCongregation } from './dashboard-fixture.mjs';
import { signIn } from './signed-in.mjs';
import { freshProfile, saveScreenshot, startApp, waitFor, waitForApp } from './harness.mjs';

const KEY = 're_reminders_key';
const DAVID = 'david.peretz@example.org';
const SYNAGOGUE = 'בית הכנסת אהל יעקב';
const byText = (text) => By.xpath(`//*[normalize-space()='${text}']`);
const button = (text) => By.xpath(`//button[normalize-space()='${text}']`);

/** The seeded week, with one more unpaid buyer who has an address and no phone. */
function reminderCongregation() {
  const { account, week } = dashboardCongregation();
  const sample = account.data.links.at(-1);
  account.data.links.push({ ...sample, member_code: 'MBR-4', ticket_code: 'MTZ-6', bid_price: 80, payment_status: 'unpaid' });
  return { account, week };
}

describe('payment reminders', () => {
  const { account, week } = reminderCongregation();
  let vendor;
  let google;
  let emailApi;
  let app;

  before(async () => {
    vendor = await startVendorService({ seed: { accounts: [account] } });
    google = await startGoogleService();
    emailApi = await startEmailApiService({ apiKey: KEY, refuse: [DAVID] });
    const profile = freshProfile();
    installTestBrowser(profile);
    app = await startApp({
      profile,
      env: {
        GOOGLE_CLIENT_ID: testClient.id,
        GOOGLE_CLIENT_SECRET: testClient.secret,
        TAMRODEL_TEST_BROWSER_LOG: join(profile.root, 'browser.log'),
      },
    });
    await waitForApp(app.driver);
    await app.driver.manage().window().setRect({ width: 1400, height: 900 });
    await signIn(app.driver, account, DASHBOARD_READY);
  });
  after(async () => {
    await app?.stop();
    await vendor?.stop();
    await google?.stop();
    await emailApi?.stop();
  });

  const bannerText = async (driver, text) =>
    waitFor(async () => (await driver.findElement(By.css('.dashboard-message')).getText()) === text, 10000, text);

  test('the bulk reminder reports a refused address and a second press sends only to it', async () => {
    const { driver } = app;
    // The web API's key, saved in the settings dialog.
    await driver.findElement(By.css('.title-bar__settings')).click();
    await driver.wait(until.elementLocated(By.xpath("//span[normalize-space()='תבנית הודעה']")), 10000).click();
    await driver.findElement(By.id('settings-api-key')).sendKeys(KEY);
    await driver.findElement(button('שמור מפתח API')).click();
    await driver.wait(until.elementLocated(byText('מפתח API נשמר בהצלחה')), 10000);
    await driver.findElement(By.css('.sync-close')).click();

    await driver.findElement(By.css('.send-all-btn')).click();
    const dialog = await driver.wait(until.elementLocated(By.css('.reminder-modal')), 5000);
    await driver.wait(until.elementLocated(By.css('.reminder-modal textarea')), 10000);
    assert.equal(await dialog.findElement(By.css('h2')).getText(), 'שליחת תזכורת ל-2 מתפללים');
    assert.equal(await dialog.findElement(By.css('.recipients-warning-inline')).getText(), '(1 ללא מייל)');

    await dialog.findElement(button('שלח ל-2 מתפללים')).click();
    const error = await driver.wait(until.elementLocated(By.css('.reminder-error')), 20000);
    assert.equal(await error.getText(), 'נשלחו 1 תזכורות, 1 נכשלו');
    await bannerText(driver, 'נשלחו 1 תזכורות בהצלחה, 1 נכשלו');
    await saveScreenshot(driver, 'payment-reminder-bulk-partial');
    assert.deepEqual(
      emailApi.messages.map((m) => [m.to, m.subject]),
      [[['avraham.levi@example.org'], `תזכורת תשלום - ${SYNAGOGUE}`]],
    );
    assert.match(emailApi.messages[0].text, /^שלום אברהם,[^]*עבור • עלייה לתורה - שלישי\.\nסכום לתשלום: ₪100\n/);
    assert.match(emailApi.messages[0].html, new RegExp(`>${SYNAGOGUE}</h1>`));

    emailApi.refused.delete(DAVID);
    await dialog.findElement(button('שלח ל-1 מתפללים')).click();
    await driver.wait(until.stalenessOf(dialog), 20000);
    await bannerText(driver, 'נשלחו 1 תזכורות בהצלחה');
    assert.equal(emailApi.messages.length, 2);
    assert.deepEqual(emailApi.messages[1].to, [DAVID]);
    assert.match(emailApi.messages[1].text, /^שלום דוד,[^]*עבור • גלילה\.\nסכום לתשלום: ₪80\n/);
  });

  test('connects Gmail from the header, and one buyer’s reminder arrives through Gmail', async () => {
    const { driver } = app;
    await driver.findElement(By.css('.header-gmail-btn')).click();
    const connected = await driver.wait(until.elementLocated(By.css('.header-gmail-btn.connected')), 20000);
    assert.equal(await connected.getText(), 'Gmail');
    assert.equal(await connected.getAttribute('title'), `Gmail מחובר: ${testAccount.email}`);
    assert.equal(google.consents[0].login_hint, account.email);

    const row = By.xpath("//div[@class='unpaid-item'][.//*[normalize-space()='אברהם לוי']]//button");
    await driver.findElement(row).click();
    const dialog = await driver.wait(until.elementLocated(By.css('.reminder-modal')), 5000);
    const text = await driver.wait(until.elementLocated(By.css('.reminder-modal textarea')), 10000);
    assert.equal(await dialog.findElement(By.css('h2')).getText(), 'תזכורת תשלום - אברהם לוי');
    assert.match(await text.getAttribute('value'), /^שלום אברהם,\n\nזוהי תזכורת ידידותית לתשלום עבור עלייה לתורה - שלישי\./);
    await saveScreenshot(driver, 'payment-reminder-dialog');

    await dialog.findElement(button('שלח תזכורת')).click();
    await driver.wait(until.stalenessOf(dialog), 20000);
    await bannerText(driver, 'נשלחו 1 תזכורות בהצלחה');
    assert.equal(google.messages.length, 1);
    const { parsed } = google.messages[0];
    assert.deepEqual(parsed.to.value.map((to) => to.address), ['avraham.levi@example.org']);
    assert.deepEqual(parsed.from.value, [{ address: testAccount.email, name: testAccount.name }]);
    assert.equal(parsed.subject, `תזכורת תשלום - ${SYNAGOGUE}`);
    assert.match(parsed.html, /שלום אברהם,<br><br>זוהי תזכורת ידידותית[^]*סכום לתשלום: ₪100<br>/);
    assert.equal(emailApi.messages.length, 2);
  });

  test('a mitzva’s reminder from the archive starts on e-mail for a buyer without a phone', async () => {
    const { driver } = app;
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab') and contains(., 'ארכיון')]")).click();
    const card = By.xpath(`//div[@class='archive-card__header'][.//h3[normalize-space()='שבוע ${week.week_number}']]`);
    await (await driver.wait(until.elementLocated(card), 20000)).click();
    const remind = By.xpath(
      "//div[contains(@class, 'archive-owing__row')][.//*[normalize-space()='דוד פרץ']]//button[@title='שלח תזכורת']",
    );
    await (await driver.wait(until.elementLocated(remind), 10000)).click();
    const dialog = await driver.wait(until.elementLocated(By.css('[role="dialog"]')), 5000);
    const pressed = await dialog.findElement(By.css('button[aria-pressed="true"]'));
    assert.match(await pressed.getText(), /אימייל$/);
    assert.equal(
      await dialog.findElement(By.css('textarea')).getAttribute('value'),
      'שלום,\nזוהי תזכורת בנוגע לתשלום עבור גלילה בסכום ₪80.\nתודה רבה!',
    );
    await saveScreenshot(driver, 'mitzva-reminder-dialog');

    await dialog.findElement(button('שלח תזכורת')).click();
    await driver.wait(until.stalenessOf(dialog), 20000);
    await bannerText(driver, 'תזכורת נשלחה בהצלחה');
    assert.equal(google.messages.length, 2);
    const { parsed } = google.messages[1];
    assert.deepEqual(parsed.to.value.map((to) => to.address), [DAVID]);
    assert.match(parsed.html, /גלילה בסכום ₪80\./);
  });
});
