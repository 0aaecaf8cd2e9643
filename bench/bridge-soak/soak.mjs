// Soak: 100,000 mixed calls through the real window's bridge (task commands, HTTP transfers that
// are slow, cut short or cancelled, SQL reads and writes), in rounds, with a 3,000-row members
// workbook imported through the import dialog while the first round runs. Reports the calls
// sent and answered, the crashes (the window gone: it is started again and the soak goes on),
// the calls that hung, and the members the import created.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import * as XLSX from 'xlsx';
import { startVendorService } from '../../tests/stand-ins/vendor-service.mjs';
import { finishLoad, readLoad, startLoad, startLoadServer } from '../../tests/e2e/bridge-load.mjs';
import { invokeFromPage, startApp } from '../../tests/e2e/harness.mjs';
import { signIn } from '../../tests/e2e/signed-in.mjs';

const CALLS = Number(process.env.SOAK_CALLS ?? 100000);
const ROUND = 10000;
const IMPORT_ROWS = Number(process.env.SOAK_IMPORT_ROWS ?? 3000);
const account = { email: 'soak@example.org', password: 'soak-password-1', contact_name: 'גבאי', synagogue_name: 'בית הכנסת' };
const button = (text) => By.xpath(`//button[normalize-space()='${text}']`);

function membersWorkbook(rows) {
  const folder = mkdtempSync(join(tmpdir(), 'tamrodel-soak-'));
  const file = join(folder, 'members.xlsx');
  const sheet = XLSX.utils.aoa_to_sheet([
    ['שם פרטי', 'שם משפחה', 'טלפון', 'אימייל', 'הערות'],
    ...Array.from({ length: rows }, (_, i) => [`שם${i}`, `משפחה${i}`, `05${String(i).padStart(8, '0')}`, `s${i}@example.org`, '']),
  ]);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, 'מתפללים');
  writeFileSync(file, XLSX.write(book, { type: 'buffer', bookType: 'xlsx' }));
  return file;
}

async function startImport(driver, file) {
  const membersTab = By.xpath("//button[contains(normalize-space(.), 'מתפללים')]");
  await (await driver.wait(until.elementLocated(membersTab), 30000)).click();
  await driver.wait(until.elementLocated(By.css('.members-page .records-header')), 30000);
  await driver.findElement(button('ייבוא')).click();
  await driver.findElement(By.css('.import-modal input[type=file]')).sendKeys(file);
  await (await driver.wait(until.elementLocated(button(`ייבא (${IMPORT_ROWS})`)), 60000)).click();
}

async function importFinished(driver) {
  const done = await driver.findElements(By.xpath("//*[contains(normalize-space(), 'יובאו')]"));
  return done.length > 0;
}

async function membersStored(driver) {
  const answer = await invokeFromPage(driver, 'plugin:sql|select', {
    db: 'sqlite:deveror.db', query: 'SELECT count(*) AS n FROM members', values: [],
  });
  return answer.ok ? answer.value[0].n : NaN;
}

const vendor = await startVendorService({ seed: { accounts: [{ ...account, data: { members: [], tickets: [], weeks: [], links: [] } }] } });
const server = await startLoadServer();
const totals = { sent: 0, answered: 0, failed: 0, hung: 0, crashes: 0, rounds: 0, errors: {} };
let app;
let imported = null;
const started = Date.now();
try {
  app = await startApp();
  await signIn(app.driver, account);
  const before = await membersStored(app.driver);
  const workbook = membersWorkbook(IMPORT_ROWS);
  let importRunning = false;
  for (let done = 0; done < CALLS; done += ROUND) {
    const round = totals.rounds++;
    try {
      await startLoad(app.driver, { base: server.base, total: Math.min(ROUND, CALLS - done), concurrency: 300, seed: round + 1 });
      if (round === 0) {
        await startImport(app.driver, workbook);
        importRunning = true;
      }
      let tally = await finishLoad(app.driver, 180000);
      if (importRunning) {
        const deadline = Date.now() + 600000;
        while (!(await importFinished(app.driver)) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 500));
        imported = (await membersStored(app.driver)) - before;
        importRunning = false;
        tally = (await readLoad(app.driver)) ?? tally;
      }
      totals.sent += tally.sent;
      totals.answered += tally.answered;
      totals.failed += tally.failed;
      totals.hung += tally.hung;
      for (const [text, count] of Object.entries(tally.errors)) totals.errors[text] = (totals.errors[text] ?? 0) + count;
      console.log(`round ${round + 1}: ${tally.sent} calls, ${tally.answered} answered, ${tally.hung} hung`);
    } catch (error) {
      // A window that still answers did not crash: the soak itself went wrong.
      if (await app.driver.executeScript('return 1').catch(() => 0)) throw error;
      // The window is gone: count it, start it again and go on.
      totals.crashes += 1;
      console.log(`round ${round + 1}: the window ended (${error.message.split('\n')[0]})`);
      console.log(app.log().split('\n').slice(-5).join('\n'));
      await app.stop();
      app = await startApp();
      await signIn(app.driver, account);
      if (importRunning) {
        // The import died with the window: report what it had written.
        imported = (await membersStored(app.driver)) - before;
        importRunning = false;
      }
    }
  }
} finally {
  await app?.stop();
  await server.stop();
  await vendor.stop();
}
console.log('\nbridge soak');
console.log(`calls sent       ${totals.sent}`);
console.log(`calls answered   ${totals.answered} (${totals.failed} of them errors by design: refused, cancelled, cut)`);
for (const [text, count] of Object.entries(totals.errors).sort((a, b) => b[1] - a[1]).slice(0, 8)) {
  console.log(`  ${String(count).padStart(7)}  ${text}`);
}
console.log(`crashes          ${totals.crashes}`);
console.log(`hangs            ${totals.hung + (totals.sent - totals.answered)}`);
console.log(`import created   ${imported} of ${IMPORT_ROWS} members`);
console.log(`took             ${Math.round((Date.now() - started) / 1000)} s`);
