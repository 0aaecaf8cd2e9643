// Time from the label screen's print button to the job accepted by CUPS, for a full sheet of 32
// member labels made by the vendor stand-in, printed on a raw queue of a private CUPS scheduler
// (run through scripts/bench-print). The job counts as accepted when its file appears in the
// scheduler's spool folder. Also reports the stand-in's share (request received to answer sent).
import { readdirSync } from 'node:fs';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../../tests/stand-ins/vendor-service.mjs';
import { startApp, waitFor, waitForApp } from '../../tests/e2e/harness.mjs';

const RUNS = Number(process.env.BENCH_REPS ?? 10);
const LABELS = 32;
const spool = process.env.TAMRODEL_CUPS_SPOOL;
if (!spool) throw new Error('run through scripts/bench-print (needs the private CUPS scheduler)');

const members = Array.from({ length: LABELS }, (_, i) => ({
  ...seedCongregation.data.members[i % seedCongregation.data.members.length],
  code: `MBR-${i + 1}`,
  last_name: `משפחה ${i + 1}`,
}));
const account = { ...seedCongregation, data: { ...seedCongregation.data, members, links: [] } };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const jobFiles = () => readdirSync(spool).filter((name) => /^d\d+-001$/.test(name));

const vendor = await startVendorService({ seed: { accounts: [account] } });
const app = await startApp();
const { driver } = app;
try {
  await waitForApp(driver);
  const login = By.xpath("//button[normalize-space()='התחבר']");
  await driver.wait(until.elementLocated(login), 20000);
  await driver.findElement(By.id('email')).sendKeys(account.email);
  await driver.findElement(By.id('password')).sendKeys(account.password);
  await driver.findElement(login).click();
  await driver.wait(until.elementLocated(By.css('.app-container')), 30000);
  const tab = By.xpath("//*[normalize-space(text())='הדפסת מדבקות']");
  await driver.wait(until.elementLocated(tab), 20000);
  await driver.findElement(tab).click();
  await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='בחר הכל']")), 20000);
  await driver.findElement(By.xpath("//button[normalize-space()='בחר הכל']")).click();
  const print = By.css('.print-footer-print');
  await driver.wait(until.elementIsEnabled(await driver.wait(until.elementLocated(print), 20000)), 20000);

  const totals = [];
  const service = [];
  for (let run = 0; run < RUNS; run += 1) {
    const before = new Set(jobFiles());
    const requestsBefore = vendor.requests.length;
    const started = performance.now();
    await driver.findElement(print).click();
    await waitFor(() => jobFiles().some((name) => !before.has(name)), 30000, 'the job in the spool');
    totals.push(performance.now() - started);
    const request = vendor.requests.slice(requestsBefore).find((r) => r.endpoint === 'generate-labels-pdf.php');
    service.push(request.answeredAt - request.receivedAt);
    // Wait until the screen is ready for the next job (the print button is enabled again).
    await driver.wait(until.elementIsEnabled(await driver.findElement(print)), 30000);
  }
  console.log(`Print button to job accepted by CUPS, ${LABELS} labels, ${RUNS} runs (ms):`);
  console.log(`  median ${median(totals).toFixed(1)}, min ${Math.min(...totals).toFixed(1)}, max ${Math.max(...totals).toFixed(1)}`);
  console.log(`  of which the stand-in making the PDF: median ${median(service).toFixed(1)}`);
} finally {
  await app.stop();
  await vendor.stop();
}
