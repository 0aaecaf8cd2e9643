// The Hebrew calendar sidebar and the archive through the real window, signed in to the
// stand-in vendor service, whose congregation has three weeks of January 2025 with purchases.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import { invokeFromPage, saveScreenshot, sleep, startApp, waitFor } from './harness.mjs';
import { signIn } from './signed-in.mjs';

const DB = 'sqlite:deveror.db';
const JOINED_PORTION = 'וַיַּקְהֵל־פְקוּדֵי';

async function select(driver, query, values = []) {
  const answer = await invokeFromPage(driver, 'plugin:sql|select', { db: DB, query, values });
  assert.ok(answer.ok, answer.error);
  return answer.value;
}

async function signInAndDownload(driver) {
  await signIn(driver, seedCongregation);
  // The download of the congregation has replaced the local purchases.
  await waitFor(async () => (await select(driver, 'SELECT COUNT(*) AS n FROM links'))[0]?.n === 9, 30000, 'the download');
  await driver.wait(until.elementLocated(By.css('.hebrew-calendar-fab')), 20000);
}

describe('calendar sidebar and archive', () => {
  let vendor;
  before(async () => {
    vendor = await startVendorService({ seed: true });
  });
  after(async () => vendor?.stop());

  test("a portion's Shabbat picked in the calendar becomes the selected week; the archive shows a past week", async () => {
    const app = await startApp();
    const { driver } = app;
    try {
      await driver.manage().window().setRect({ width: 1400, height: 900 });
      await signInAndDownload(driver);

      await driver.findElement(By.css('.hebrew-calendar-fab')).click();
      await driver.wait(until.elementLocated(By.css('.calendar-sidebar--open #current-event')), 10000);
      await sleep(600);
      await saveScreenshot(driver, 'calendar-sidebar');

      const field = await driver.findElement(By.css('.calendar-sidebar__year-input'));
      await field.sendKeys('5786', Key.ENTER);
      const yearNumber = await driver.findElement(By.css('.calendar-sidebar__year-number'));
      await driver.wait(until.elementTextIs(yearNumber, '5786'), 5000);
      const entry = await driver.findElement(
        By.xpath(`//div[contains(@class,'calendar-entry')][.//div[contains(text(), '${JOINED_PORTION}')]]`),
      );
      await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', entry);
      await entry.click();

      await waitFor(
        async () => (await select(driver, 'SELECT * FROM weeks WHERE shabbat_date = $1', ['2026-03-14'])).length === 1,
        10000,
        "the picked week's row",
      );
      const [row] = await select(driver, 'SELECT * FROM weeks WHERE shabbat_date = $1', ['2026-03-14']);
      assert.equal(row.week_number, 11);
      assert.equal(row.year, 2026);
      assert.equal(row.parasha_name_he, JOINED_PORTION);
      // The dashboard, remounted with the picked week, names it; the sidebar marks it.
      await driver.wait(
        until.elementLocated(
          By.xpath(`//*[not(ancestor-or-self::aside)][contains(text(), '${JOINED_PORTION}')]`),
        ),
        10000,
      );
      await driver.wait(async () => (await entry.getAttribute('class')).includes('calendar-entry--selected'), 5000);

      await driver.findElement(By.css('.calendar-sidebar__close')).click();
      await driver.wait(until.elementIsNotVisible(await driver.findElement(By.css('.calendar-sidebar'))), 5000).catch(() => {});
      await sleep(400);
      await driver.findElement(By.xpath("//button[normalize-space()='ארכיון']")).click();

      const yearSelect = await driver.wait(until.elementLocated(By.css('.archive-year-select select')), 15000);
      await yearSelect.findElement(By.css('option[value="2025"]')).click();
      const shemot = await driver.wait(
        until.elementLocated(By.xpath("//div[contains(@class,'archive-card')][.//h3[text()='פרשת שמות']]")),
        15000,
      );
      const headerText = async (card) => (await card.findElement(By.css('.archive-card__header')).getText()).replace(/\s+/g, ' ');
      const shemotText = await headerText(shemot);
      for (const part of ['₪490', '53%', 'מצוות', 'קונים']) assert.ok(shemotText.includes(part), shemotText);
      const vayigash = await driver.findElement(By.xpath("//div[contains(@class,'archive-card')][.//h3[text()='פרשת ויגש']]"));
      const vayigashText = await headerText(vayigash);
      for (const part of ['₪600', '80%']) assert.ok(vayigashText.includes(part), vayigashText);
      // The newest week with buyers who owe is open, with its buyers' table.
      assert.ok((await shemot.getAttribute('class')).includes('archive-card--open'));
      const owing = await shemot.findElement(By.css('.archive-owing')).getText();
      assert.ok(owing.includes('ממתינים לתשלום') && owing.includes('₪230'), owing);
      await saveScreenshot(driver, 'archive');
    } finally {
      await app.stop();
    }
  });
});
