// Label printing through the real window: the label screen lists the private CUPS scheduler's
// queues (tests/cups/with-cups.sh, started by scripts/run-e2e), prints two labels made by the
// vendor stand-in on the chosen queue, and downloads a label sheet into the Downloads folder.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import { existsSync, saveScreenshot, startApp, waitFor } from './harness.mjs';
import { signIn } from './signed-in.mjs';

const spool = process.env.TAMRODEL_CUPS_SPOOL;
const byText = (text) => By.xpath(`//*[normalize-space(text())='${text}']`);
const jobFiles = () => readdirSync(spool).filter((name) => /^d\d+-001$/.test(name));
const completedJobs = (queue) =>
  spawnSync('lpstat', ['-W', 'completed', '-o', queue], { encoding: 'utf8' }).stdout ?? '';

describe('label printing', { skip: spool ? false : 'needs the private CUPS scheduler' }, () => {
  let vendor;
  let app;
  before(async () => {
    vendor = await startVendorService({ seed: true });
    app = await startApp();
    const { driver } = app;
    await signIn(driver, seedCongregation);
    await driver.wait(until.elementLocated(byText('הדפסת מדבקות')), 20000);
    await driver.findElement(byText('הדפסת מדבקות')).click();
    await driver.wait(until.elementLocated(byText('הדפסת מדבקות QR')), 20000);
  });
  after(async () => {
    await app?.stop();
    await vendor?.stop();
  });

  test('two labels printed on the chosen queue arrive there as the service\'s PDF', async () => {
    const { driver } = app;
    await driver.findElement(byText('הגדרות מדפסת')).click();
    const second = await driver.wait(until.elementLocated(byText('Tamrodel-Second')), 20000);
    await driver.wait(until.elementLocated(byText('ברירת מחדל')), 5000);
    await second.click();
    await saveScreenshot(driver, 'print-labels-printers');
    // Scrolled to its end, the screen shows everything above its footer.
    const behindFooter = await driver.executeScript(`
      const page = document.querySelector('.print-labels-page');
      page.scrollTop = page.scrollHeight;
      const footerTop = document.querySelector('.print-labels-footer').getBoundingClientRect().top;
      return [...document.querySelectorAll('.print-labels-preview, .print-panel-card, .print-printer-row')]
        .filter((part) => part.getBoundingClientRect().bottom > footerTop)
        .map((part) => part.className);`);
    assert.deepEqual(behindFooter, []);
    await saveScreenshot(driver, 'print-labels-printers-end');
    await driver.executeScript("document.querySelector('.print-labels-page').scrollTop = 0");
    await driver.findElement(
      By.xpath("//div[contains(@class, 'print-labels-page')]//*[normalize-space(text())='מתפללים']"),
    ).click();
    await driver.wait(until.elementLocated(By.css('.print-choice-row')), 20000);
    const rows = await driver.findElements(By.css('.print-choice-row'));
    await rows[0].click();
    await rows[1].click();
    await saveScreenshot(driver, 'print-labels-screen');

    const before = new Set(jobFiles());
    await driver.findElement(By.xpath("//button[normalize-space()='הדפס']")).click();
    const job = await waitFor(() => jobFiles().find((name) => !before.has(name)), 20000, 'the print job');
    assert.equal(readFileSync(join(spool, job), 'latin1').slice(0, 5), '%PDF-');
    await waitFor(() => completedJobs('Tamrodel-Second').includes('Tamrodel-Second-'), 10000, 'the job on the chosen queue');
    const request = vendor.requests.findLast((r) => r.endpoint === 'generate-labels-pdf.php');
    assert.deepEqual(
      request.body.items.map((item) => [item.position, item.isMitzva]),
      [
        [1, false],
        [2, false],
      ],
    );
    // The two cells are taken once the queue accepted the job.
    await driver.wait(until.elementLocated(By.xpath("//button[normalize-space(.)='המשך מתא 3']")), 10000);
  });

  test('a label sheet downloads into the Downloads folder', async () => {
    const { driver } = app;
    const downloads = app.profile.env.XDG_DOWNLOAD_DIR;
    await driver.findElement(byText('הורד כ-PDF')).click();
    const name = `מתפללים-${new Date().toISOString().slice(0, 10)}.pdf`;
    await waitFor(() => existsSync(join(downloads, name)) && readFileSync(join(downloads, name)).length > 5, 20000, 'the PDF download');
    assert.equal(readFileSync(join(downloads, name), 'latin1').slice(0, 5), '%PDF-');
    await driver.wait(until.elementLocated(By.xpath(`//*[contains(text(), 'הורד בהצלחה לתיקיית ההורדות')]`)), 10000);
  });

  test('the single-label dialog of the members screen prints one label at the chosen cell', async () => {
    const { driver } = app;
    // Leave the label screen for the members tab.
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab')][contains(., 'מתפללים')]")).click();
    const printButton = By.css('.members-page .record-action.print');
    await driver.wait(until.elementLocated(printButton), 20000);
    const firstPrint = await driver.findElement(printButton);
    await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', firstPrint);
    await driver.wait(until.elementIsVisible(firstPrint), 10000);
    await firstPrint.click();
    await driver.wait(until.elementLocated(byText('הדפסת מדבקה')), 10000);
    // The two labels printed and the two downloaded above took cells 1 to 4.
    const chosenRow = By.css('.position-selected-row');
    await driver.wait(async () => (await driver.findElement(chosenRow).getText()).includes('תא 5'), 10000);
    await driver.wait(until.elementLocated(byText('Tamrodel-Second')), 10000);
    await driver.findElement(By.css('.print-position-sheet [data-cell="9"]')).click();
    await saveScreenshot(driver, 'single-label-dialog');
    // The whole sheet, its last row included, shows without scrolling.
    const [scrolled, lastRowBottom, bodyBottom] = await driver.executeScript(`
      const body = document.querySelector('.print-position-body');
      const cell = document.querySelector('.print-position-sheet [data-cell="32"]');
      return [body.scrollTop, cell.getBoundingClientRect().bottom, body.getBoundingClientRect().bottom];`);
    assert.equal(scrolled, 0);
    assert.ok(lastRowBottom <= bodyBottom, `cell 32 ends at ${lastRowBottom}, the dialog's body at ${bodyBottom}`);

    const before = new Set(jobFiles());
    const queued = completedJobs('Tamrodel-Second').trim().split('\n').length;
    // The download's toast of the test before sits over the dialog's footer until it goes.
    await waitFor(async () => (await driver.findElements(By.css('.toast-message'))).length === 0, 15000, 'the toast to go');
    await driver.findElement(By.xpath("//div[contains(@class, 'print-position-footer')]//button[normalize-space(.)='הדפס']")).click();
    await waitFor(() => jobFiles().some((name) => !before.has(name)), 20000, 'the label job');
    await waitFor(() => completedJobs('Tamrodel-Second').trim().split('\n').length > queued, 10000, 'the job on the remembered queue');
    const request = vendor.requests.findLast((r) => r.endpoint === 'generate-labels-pdf.php');
    assert.deepEqual([request.body.type, request.body.startPosition, request.body.items.length, request.body.items[0].position], ['members', 9, 1, 9]);
    await driver.wait(async () => (await driver.findElements(By.css('.print-position-modal'))).length === 0, 10000);
    // The next opening continues after the printed cell.
    await driver.findElement(printButton).click();
    await driver.wait(async () => (await driver.findElement(chosenRow).getText()).includes('תא 10'), 10000);
  });
});
