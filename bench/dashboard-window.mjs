// Window benchmark of the dashboard's week on a large congregation (3,000 members, 400
// mitzvot, ten years of weekly sales), in the real test build under WebKitWebDriver: the week's
// three data-layer queries as the page sends them to the SQL plugin, and the home tab's table
// mounted and painted from the loaded lists (from the tab's click to the second animation frame
// after its last row exists). Medians of BENCH_RUNS (10). Run through scripts/bench-dashboard.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { startVendorService } from '../tests/stand-ins/vendor-service.mjs';
import { currentWeek, signInToDashboard } from '../tests/e2e/dashboard-fixture.mjs';
import { freshProfile, repoRoot, saveScreenshot, startApp, waitForApp } from '../tests/e2e/harness.mjs';
import { seedCongregation } from '../tests/stand-ins/vendor-service.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 10);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// The week queries exactly as the data layer writes them.
const reports = readFileSync(join(repoRoot, 'web/data/reports.ts'), 'utf8');
const constant = (name) => new RegExp(`export const ${name} = [\`'](.*?)[\`'];`, 's').exec(reports)[1];
const QUERIES = ['COUNT_MEMBERS', 'COUNT_TICKETS', 'TICKETS_WITH_PURCHASERS', 'WEEK_PURCHASE_ROWS'].map(constant);

function fillDatabase(file, week) {
  // Ten years of Saturdays ending at the current week's; about three quarters of the mitzvot sold
  // each week (the filter names the mitzva so it is drawn per row, not once per week).
  const sql = `
    PRAGMA foreign_keys = ON;
    BEGIN;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
      INSERT INTO members (id, code, first_name, last_name, phone, email)
      SELECT i, 'MBR-' || i, 'שם' || (i % 40), 'משפחה' || (i % 97), '05' || (10000000 + i), 'm' || i || '@example.test' FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
      INSERT INTO tickets (id, code, name, price) SELECT i, 'MTZ-' || i, 'מצווה ' || i, i % 500 FROM n;
    WITH RECURSIVE w(k, d) AS (SELECT 0, date('${week.shabbat_date}') UNION ALL SELECT k + 1, date(d, '-7 days') FROM w WHERE k < 519)
      INSERT OR IGNORE INTO weeks (week_number, year, shabbat_date)
      SELECT CASE WHEN k = 0 THEN ${week.week_number} ELSE CAST(strftime('%W', d) AS INTEGER) + 1000 * k END,
             CASE WHEN k = 0 THEN ${week.year} ELSE CAST(strftime('%Y', d) AS INTEGER) END, d FROM w;
    INSERT OR IGNORE INTO links (member_id, ticket_id, week_number, year, bid_price, payment_status, linked_at)
      SELECT 1 + abs(random()) % 3000, t.id, w.week_number, w.year, abs(random()) % 500,
             CASE WHEN abs(random()) % 10 < 7 THEN 'paid' ELSE 'unpaid' END, w.shabbat_date || ' 09:00:00'
      FROM weeks w JOIN tickets t WHERE (abs(random()) + t.id) % 4 < 3;
    COMMIT;
    SELECT COUNT(*) FROM links;`;
  const run = spawnSync('sqlite3', ['-bail', file], { input: sql, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`sqlite3: ${run.stderr}`);
  return Number(run.stdout.trim());
}

const vendor = await startVendorService({ seed: true });
const profile = freshProfile();
const week = currentWeek();
try {
  // The first start makes and migrates the database; then it is filled beside the application.
  let app = await startApp({ profile });
  await waitForApp(app.driver);
  await app.driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='התחבר']")), 30000);
  await app.stop();
  const sales = fillDatabase(join(profile.configDir, 'deveror.db'), week);

  // The service's download fails, so the local congregation stays.
  vendor.failNext({ path: 'sync.php', method: 'GET', times: 10 });
  app = await startApp({ profile });
  await waitForApp(app.driver);
  try {
    await signInToDashboard(app.driver, seedCongregation);
  } catch (error) {
    await saveScreenshot(app.driver, 'bench-dashboard-failure');
    throw error;
  }
  const { driver } = app;
  const rows = await driver.executeScript("return document.querySelectorAll('.data-table tbody tr').length");

  const queryTimes = [];
  const paintTimes = [];
  for (let i = 0; i < runs + 2; i += 1) {
    const queryMs = await driver.executeAsyncScript(
      `const [queries, key, done] = arguments;
       const ipc = window.__TAMRODEL_IPC__;
       const started = performance.now();
       (async () => {
         for (const [index, query] of queries.entries()) {
           await ipc.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query, values: index < 2 ? [] : key });
         }
       })().then(() => done(performance.now() - started), (error) => done(String(error)));`,
      QUERIES,
      [week.week_number, week.year],
    );
    await driver.findElement(By.xpath("//button[contains(@class, 'nav-tab') and contains(., 'ארכיון')]")).click();
    const paintMs = await driver.executeAsyncScript(
      `const [rows, done] = arguments;
       const home = [...document.querySelectorAll('.nav-tab')].find((tab) => tab.textContent.includes('דף הבית'));
       const started = performance.now();
       const painted = () => requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
       const observer = new MutationObserver(() => {
         if (document.querySelectorAll('.data-table tbody tr').length < rows) return;
         observer.disconnect();
         painted();
       });
       observer.observe(document.body, { childList: true, subtree: true });
       home.click();`,
      rows,
    );
    if (typeof queryMs !== 'number') throw new Error(queryMs);
    if (i < 2) continue;
    queryTimes.push(queryMs);
    paintTimes.push(paintMs);
  }
  await app.stop();
  const q = median(queryTimes);
  const p = median(paintTimes);
  console.log(
    [
      `dashboard week in the window: ${sales} sales, ${rows} purchases in the week, median of ${runs} (ms)`,
      `  the week's queries through the SQL plugin:       ${q.toFixed(1)}`,
      `  home tab's table mounted and painted:            ${p.toFixed(1)}`,
      `  week load (queries, then table):                 ${(q + p).toFixed(1)}`,
    ].join('\n'),
  );
} finally {
  await vendor.stop();
}
