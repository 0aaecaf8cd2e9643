// The settings dialog's test message through the real window: the page's e-mail service reaches
// the e-mail web API stand-in on its fixed loopback address through the host's HTTP plugin.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { startEmailApiService } from '../stand-ins/email-api-service.mjs';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import { saveScreenshot, startApp, waitForApp } from './harness.mjs';

const KEY = 're_e2e_key';
const byText = (text) => By.xpath(`//*[normalize-space()='${text}']`);

async function typeInto(driver, id, text) {
  const input = await driver.findElement(By.id(id));
  await input.clear();
  await input.sendKeys(text);
}

describe('e-mail settings', () => {
  let vendor;
  let emailApi;
  before(async () => {
    vendor = await startVendorService({ seed: true });
    emailApi = await startEmailApiService({ apiKey: KEY, refuse: ['bounce@example.org'] });
  });
  after(async () => {
    await vendor?.stop();
    await emailApi?.stop();
  });

  test('the test message goes out through the e-mail web API, and its refusal is shown', async () => {
    const app = await startApp();
    const { driver } = app;
    try {
      await waitForApp(driver);
      await driver.wait(until.elementLocated(By.id('email')), 20000);
      await typeInto(driver, 'email', seedCongregation.email);
      await typeInto(driver, 'password', seedCongregation.password);
      await driver.findElement(By.xpath("//button[normalize-space()='התחבר']")).click();
      await driver.wait(until.elementLocated(By.css('.app-container')), 30000);

      await driver.findElement(By.css('.title-bar__settings')).click();
      await driver.wait(until.elementLocated(By.xpath("//span[normalize-space()='תבנית הודעה']")), 10000).click();
      await typeInto(driver, 'settings-api-key', KEY);
      await typeInto(driver, 'settings-test-address', 'office@example.org');
      await driver.findElement(byText('שלח בדיקה')).click();
      const message = await driver.wait(until.elementLocated(By.css('.sync-message')), 20000);
      assert.equal(await message.getText(), 'מייל בדיקה נשלח בהצלחה! בדוק את תיבת הדואר');
      await saveScreenshot(driver, 'settings-email-test');

      assert.equal(emailApi.messages.length, 1);
      const [sent] = emailApi.messages;
      assert.deepEqual(sent.to, ['office@example.org']);
      assert.equal(sent.subject, 'בדיקת הגדרות מייל - Tamrodel');
      assert.match(sent.text, /\(שיטת שליחה: Resend\)$/);

      // The success message clears itself after 5 s; the refusal comes after that.
      await driver.wait(until.stalenessOf(message), 15000);
      await typeInto(driver, 'settings-test-address', 'bounce@example.org');
      const address = await driver.findElement(By.id('settings-test-address'));
      assert.equal(await address.getAttribute('value'), 'bounce@example.org');
      await driver.findElement(byText('שלח בדיקה')).click();
      const refusal = await driver.wait(until.elementLocated(By.css('.sync-message.error')), 20000);
      assert.equal(await refusal.getText(), 'Invalid `to` field: bounce@example.org');
      assert.equal(emailApi.messages.length, 1);
    } finally {
      await app.stop();
    }
  });
});
