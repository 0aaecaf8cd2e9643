// The members and mitzvot screens through the real window, signed in to the vendor stand-in:
// the members' figures and the debt filter; a search typed key by key; add, search, edit and
// delete a member, with the tab's badge following; export the members list into the Downloads
// folder; import a small workbook into the mitzvot screen.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import * as XLSX from 'xlsx';
import { seedCongregation } from '../stand-ins/vendor-service.mjs';
import { clickWhenReady, saveScreenshot, waitFor } from './harness.mjs';
import { signedInSuite } from './signed-in.mjs';

const button = (text) => By.xpath(`//button[contains(normalize-space(.), '${text}')]`);
const filterButton = (text) => By.xpath(`//div[contains(@class, 'records-filters')]/button[normalize-space()='${text}']`);
const cardNamed = (name) => By.xpath(`//div[contains(@class, 'member-card')][.//h3[normalize-space()='${name}']]`);

async function openScreen(driver, tabText, pageClass) {
  await (await driver.wait(until.elementLocated(button(tabText)), 30000)).click();
  await driver.wait(until.elementLocated(By.css(`.${pageClass} .records-header`)), 20000);
}

async function cardCount(driver) {
  return (await driver.findElements(By.css('.member-card'))).length;
}

async function badgeOf(driver, tabText) {
  const badges = await driver.findElements(By.xpath(`//button[contains(@class,'nav-tab')][contains(., '${tabText}')]//*[contains(@class,'nav-tab-badge')]`));
  return badges.length ? Number(await badges[0].getText()) : null;
}

const cardFigures = async (driver, name) =>
  Promise.all(
    (await driver.findElement(cardNamed(name)).findElements(By.css('.member-stat strong'))).map(async (figure) =>
      (await figure.getText()).replace(/[^\d,₪]/g, ''),
    ),
  );

describe('members and mitzvot screens', () => {
  const suite = signedInSuite({ seed: true, account: seedCongregation });

  test('figures over every week, the debt filter, and a search typed at 150 ms a key', async () => {
    const { driver } = suite.app;
    await openScreen(driver, 'מתפללים', 'members-page');
    await driver.wait(async () => (await cardCount(driver)) === 6, 20000);
    // Two weeks' purchases of 300 (paid) and 150 (not paid); all of 180 and 100 paid.
    assert.deepEqual(await cardFigures(driver, 'יצחק כהן'), ['2', '450₪', '150₪']);
    assert.deepEqual(await cardFigures(driver, 'אברהם לוי'), ['2', '280₪', '0₪']);
    await saveScreenshot(driver, 'members-screen-figures');
    await driver.findElement(By.css('.records-view-toggle button[aria-label="list"]')).click();
    await driver.wait(until.elementLocated(By.css('.members-list .member-card')), 10000);
    await saveScreenshot(driver, 'members-screen-list');
    await driver.findElement(By.css('.records-view-toggle button[aria-label="grid"]')).click();
    await driver.findElement(filterButton('בחוב')).click();
    await driver.wait(async () => (await cardCount(driver)) === 4, 10000);
    await driver.findElement(filterButton('הכל')).click();

    const search = await driver.findElement(By.css('.records-search input'));
    await search.click();
    const typed = 'אין כזה';
    for (const key of typed) {
      const started = Date.now();
      await search.sendKeys(key);
      await driver.sleep(Math.max(0, 150 - (Date.now() - started)));
    }
    await driver.wait(until.elementLocated(By.css('.records-empty')), 10000);
    const box = await driver.findElement(By.css('.records-search input'));
    assert.equal(await box.getAttribute('value'), typed);
    assert.equal(await driver.executeScript('return document.activeElement === arguments[0];', box), true);
    await box.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await driver.wait(async () => (await cardCount(driver)) === 6, 10000);
  });

  test('add a member, find it, edit it, delete it', async () => {
    const { driver } = suite.app;
    await openScreen(driver, 'מתפללים', 'members-page');
    await driver.wait(async () => (await cardCount(driver)) > 0, 20000);
    await saveScreenshot(driver, 'members-screen');
    const seeded = await cardCount(driver);

    await driver.findElement(button('הוסף מתפלל חדש')).click();
    await driver.findElement(By.css('input[data-field="firstName"]')).sendKeys('נחום');
    await driver.findElement(By.css('input[data-field="lastName"]')).sendKeys('בדיקה');
    await driver.findElement(By.css('input[data-field="phone"]')).sendKeys('0501234567');
    await saveScreenshot(driver, 'member-create-dialog');
    await driver.findElement(By.xpath("//button[normalize-space()='הוסף מתפלל']")).click();
    await driver.wait(until.elementLocated(cardNamed('נחום בדיקה')), 20000);
    assert.equal(await cardCount(driver), seeded + 1);
    await driver.wait(async () => (await badgeOf(driver, 'מתפללים')) === seeded + 1, 10000);

    const search = await driver.findElement(By.css('.records-search input'));
    await search.sendKeys('בדיקה');
    await driver.wait(async () => (await cardCount(driver)) === 1, 10000);
    await driver.findElement(cardNamed('נחום בדיקה'));

    await clickWhenReady(driver, By.xpath("//div[contains(@class,'member-card')]//button[contains(., 'ערוך')]"));
    const phone = await driver.wait(until.elementLocated(By.css('.edit-modal input[name="phone"]')), 10000);
    await saveScreenshot(driver, 'member-edit-dialog');
    await phone.clear();
    await phone.sendKeys('0529876543');
    await driver.findElement(button('שמור שינויים')).click();
    await driver.wait(until.elementLocated(By.xpath("//div[contains(@class,'member-card')]//span[text()='0529876543']")), 20000);

    await driver.findElement(By.css('.member-card .record-action.delete')).click();
    await saveScreenshot(driver, 'member-delete-confirm');
    await driver.findElement(By.css('.delete-confirm-yes')).click();
    await driver.wait(until.elementLocated(By.css('.records-empty')), 20000);
    await search.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await driver.wait(async () => (await cardCount(driver)) === seeded, 10000);
    assert.equal(await badgeOf(driver, 'מתפללים'), seeded);
    assert.equal(suite.vendor.state.dataFor(seedCongregation.email).members.length, seeded);
  });

  test('export the members list into the Downloads folder', async () => {
    const { driver } = suite.app;
    await openScreen(driver, 'מתפללים', 'members-page');
    await driver.wait(async () => (await cardCount(driver)) > 0, 20000);
    await driver.findElement(button('ייצוא')).click();
    const downloads = suite.app.profile.env.XDG_DOWNLOAD_DIR;
    const name = `מתפללים_${new Date().toISOString().slice(0, 10)}.xlsx`;
    // The file takes its name once it is whole; read it as soon as it is there.
    let book;
    await waitFor(
      () => {
        if (!readdirSync(downloads).includes(name)) return false;
        try {
          book = XLSX.read(readFileSync(join(downloads, name)), { type: 'buffer' });
          return book.SheetNames.length > 0;
        } catch {
          return false;
        }
      },
      20000,
      name,
    );
    assert.deepEqual(book.SheetNames, ['מתפללים']);
    const rows = XLSX.utils.sheet_to_json(book.Sheets['מתפללים'], { header: 1 });
    assert.deepEqual(rows[0], ['שם פרטי', 'שם משפחה', 'טלפון', 'אימייל', 'הערות']);
    assert.equal(rows.length - 1, await cardCount(driver));
  });

  test('import a small workbook into the mitzvot screen', async () => {
    const { driver } = suite.app;
    const folder = mkdtempSync(join(tmpdir(), 'tamrodel-import-'));
    const file = join(folder, 'mitzvot.xlsx');
    const book = XLSX.utils.book_new();
    const sheet = XLSX.utils.aoa_to_sheet([
      ['שם המצווה', 'מחיר', 'זמינה בחגים'],
      ['פתיחת ההיכל בנעילה', 180, 'כן'],
      ['הגבהה במנחה', '36', 'לא'],
    ]);
    XLSX.utils.book_append_sheet(book, sheet, 'גיליון1');
    writeFileSync(file, XLSX.write(book, { type: 'buffer', bookType: 'xlsx' }));

    await openScreen(driver, 'מצוות', 'mitzvot-page');
    await driver.wait(until.elementLocated(By.css('.mitzva-card')), 20000);
    const mitzvotBefore = await badgeOf(driver, 'מצוות');
    await saveScreenshot(driver, 'mitzvot-screen');
    await driver.findElement(button('ייבוא')).click();
    await driver.findElement(By.css('.import-modal input[type=file]')).sendKeys(file);
    const confirm = await driver.wait(until.elementLocated(button('ייבא (2)')), 20000);
    await saveScreenshot(driver, 'mitzvot-import-preview');
    await confirm.click();
    await driver.wait(until.elementLocated(By.xpath("//*[normalize-space()='2 מצוות יובאו']")), 30000);
    await driver.findElement(button('סגור')).click();
    for (const name of ['פתיחת ההיכל בנעילה', 'הגבהה במנחה']) {
      await driver.wait(until.elementLocated(By.xpath(`//div[contains(@class,'mitzva-card')]//h3[text()='${name}']`)), 20000);
    }
    assert.equal(await badgeOf(driver, 'מצוות'), mitzvotBefore + 2);
    const stored = suite.vendor.state.dataFor(seedCongregation.email).tickets.find((t) => t.name === 'הגבהה במנחה');
    assert.equal(Number(stored.price), 36);
  });
});
