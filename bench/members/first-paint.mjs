// Benchmark: the members screen's first paint in the real window on a large congregation
// (3,000 members, 400 mitzvot, two years of weekly sales), downloaded from the vendor stand-in
// after sign-in. Prints the time from the tab click to the first painted cards, and to every card
// in the document and painted, medians of a few runs.
import { By, until } from 'selenium-webdriver';
import { startVendorService } from '../../tests/stand-ins/vendor-service.mjs';
import { startApp, waitForApp } from '../../tests/e2e/harness.mjs';

const RUNS = Number(process.env.BENCH_REPS ?? 5);
const MEMBERS = 3000;
const MITZVOT = 400;
const WEEKS = 104;
const SOLD_PER_WEEK = 300;

function congregation() {
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const members = Array.from({ length: MEMBERS }, (_, i) => ({
    code: `MBR-${i + 1}`,
    first_name: `שם${i + 1}`,
    last_name: `משפחה${(i * 7919) % MEMBERS}`,
    phone: `05${String(i).padStart(8, '0')}`,
    email: i % 3 ? `m${i}@example.org` : null,
    created_at: '2024-01-01 09:00:00',
    updated_at: '2024-01-01 09:00:00',
  }));
  const tickets = Array.from({ length: MITZVOT }, (_, i) => ({ code: `MTZ-${i + 1}`, name: `מצווה ${i + 1}`, price: 100 }));
  const weeks = [];
  const links = [];
  for (let w = 0; w < WEEKS; w += 1) {
    const saturday = new Date(Date.UTC(2024, 0, 6 + 7 * w));
    const thursday = new Date(saturday.getTime() - 2 * 86400000);
    const yearStart = Date.UTC(thursday.getUTCFullYear(), 0, 1);
    const weekNumber = Math.ceil(((thursday.getTime() - yearStart) / 86400000 + 1) / 7);
    const date = saturday.toISOString().slice(0, 10);
    const week = { week_number: weekNumber, year: saturday.getUTCFullYear(), shabbat_date: date, is_current: 0 };
    weeks.push(week);
    for (let t = 0; t < SOLD_PER_WEEK; t += 1) {
      links.push({
        member_code: `MBR-${1 + Math.floor(random() * MEMBERS)}`,
        ticket_code: `MTZ-${t + 1}`,
        week_number: week.week_number,
        year: week.year,
        bid_price: 100,
        linked_at: `${date} 19:30:00`,
        payment_status: 'paid',
      });
    }
  }
  return { members, tickets, weeks, links };
}

const account = {
  email: 'large@example.org',
  password: 'large-congregation-1',
  contact_name: 'גבאי',
  synagogue_name: 'בית הכנסת הגדול',
  data: congregation(),
};

const vendor = await startVendorService({ seed: { accounts: [account] } });
const app = await startApp();
const { driver } = app;
const samples = [];
const allSamples = [];
const querySamples = [];
const LIST_QUERY = `SELECT m.*, COUNT(l.id) AS purchase_count FROM members m LEFT JOIN links l ON l.member_id = m.id
  GROUP BY m.id ORDER BY m.last_name, m.first_name`;
try {
  await waitForApp(driver);
  const login = await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='התחבר']")), 30000);
  await driver.findElement(By.id('email')).sendKeys(account.email);
  await driver.findElement(By.id('password')).sendKeys(account.password);
  await login.click();
  const membersTab = By.xpath("//button[contains(normalize-space(.), 'מתפללים')]");
  const mitzvotTab = By.xpath("//button[contains(normalize-space(.), 'מצוות')]");
  await driver.wait(until.elementLocated(membersTab), 300000);
  await driver.manage().setTimeouts({ script: 300000 });
  const local = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
    window.__TAMRODEL_IPC__.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: 'SELECT COUNT(*) AS n FROM members', values: [] })
      .then((rows) => done(rows[0].n), (e) => done(String(e)));`);
  if (local !== MEMBERS) throw new Error(`the local database holds ${local} members`);
  for (let run = 0; run < RUNS; run += 1) {
    await driver.findElement(mitzvotTab).click();
    await driver.wait(until.elementLocated(By.css('.mitzvot-page')), 60000);
    const { view, all } = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const tab = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('מתפללים'));
      const started = performance.now();
      const painted = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now() - started))));
      const cards = () => document.querySelectorAll('.member-card').length;
      const until = (enough) => new Promise((r) => { const poll = () => (enough() ? r() : setTimeout(poll, 5)); poll(); });
      tab.click();
      until(() => cards() > 0).then(painted).then((view) =>
        until(() => cards() >= ${MEMBERS}).then(painted).then((all) => done({ view, all })));`);
    samples.push(view);
    allSamples.push(all);
    querySamples.push(
      await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
        const started = performance.now();
        window.__TAMRODEL_IPC__.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: arguments[0], values: [] })
          .then(() => done(performance.now() - started), (e) => done(String(e)));`,
        LIST_QUERY,
      ),
    );
  }
} finally {
  await app.stop();
  await vendor.stop();
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
console.log(
  `members screen first paint in the window: ${MEMBERS} members, ${WEEKS} weeks x ${SOLD_PER_WEEK} sales; ` +
    `first view painted: median ${median(samples).toFixed(0)} ms of ${RUNS} runs (${samples.map((s) => s.toFixed(0)).join(', ')}); ` +
    `every card in the document and painted: median ${median(allSamples).toFixed(0)} ms (${allSamples.map((s) => s.toFixed(0)).join(', ')}); ` +
    `of it the list query through the SQL plugin: median ${median(querySamples).toFixed(0)} ms`,
);
