// Benchmark: the members screen's first paint in the real window on a large congregation
// (3,000 members, 400 mitzvot, two years of weekly sales), downloaded from the vendor stand-in
// after sign-in. Prints, medians of a few runs: the time from the tab click to the first painted
// cards; to every card in the document and painted (when the screen mounts them all); from the
// tab click to the cards at a quarter, half, three quarters and the end of the list painted in
// view; and, on the open list, from a jump to such a position to its cards painted, and from
// setting the scroll box to a share of its height to cards painted across the view there.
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
const POSITIONS = [0.25, 0.5, 0.75, 1];
const positionSamples = new Map(POSITIONS.map((share) => [share, []]));
const jumpSamples = new Map(POSITIONS.map((share) => [share, []]));
const scrollSamples = new Map(POSITIONS.map((share) => [share, []]));

// In the page: the scroll box set to a share of its height, as dragging the scroll bar does, and
// the time until cards stand in view there, painted.
const SCROLL_TO = `
  const [share, done] = arguments;
  const box = document.querySelector('.members-page');
  const started = performance.now();
  box.scrollTop = share * (box.scrollHeight - box.clientHeight);
  const painted = () => requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
  const poll = () => {
    const view = box.getBoundingClientRect();
    const inView = [...document.querySelectorAll('.member-card')].some((card) => {
      const rect = card.getBoundingClientRect();
      return rect.bottom > view.top + view.height / 3 && rect.top < view.bottom - view.height / 3;
    });
    if (inView) painted();
    else setTimeout(poll, 2);
  };
  poll();`;

// In the page: from the tab click (or, on the open list, from now) to the card at a share of the
// list painted in view. The card is known by its code line; while it is not in the document the
// screen's scroll box is moved towards it by the share of the list between it and the middle of
// the cards that are, so the same search serves a screen that mounts every card and one that
// mounts only those in view.
const SEEK = `
  const [order, share, clickTab, done] = arguments;
  const index = Math.round(share * (order.length - 1));
  const wanted = 'מתפלל-' + order[index].replace(/^(MBR-|MTZ-)/, '');
  const place = new Map(order.map((code, i) => ['מתפלל-' + code.replace(/^(MBR-|MTZ-)/, ''), i]));
  const started = performance.now();
  const painted = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now() - started))));
  const seek = () => {
    const box = document.querySelector('.members-page');
    if (!box) return setTimeout(seek, 5);
    const codes = [...document.querySelectorAll('.member-card .record-code')];
    const card = codes.find((line) => line.textContent === wanted);
    const view = box.getBoundingClientRect();
    if (card) {
      const rect = card.getBoundingClientRect();
      if (rect.bottom > view.top && rect.top < view.bottom) return painted().then(done);
      card.scrollIntoView({ block: 'center' });
      return setTimeout(seek, 5);
    }
    if (codes.length > 0) {
      const first = place.get(codes[0].textContent) ?? 0;
      const last = place.get(codes[codes.length - 1].textContent) ?? first;
      const perCard = box.scrollHeight / order.length;
      box.scrollTop += (index - (first + last) / 2) * perCard;
    }
    setTimeout(seek, 5);
  };
  if (clickTab) [...document.querySelectorAll('button')].find((b) => b.textContent.includes('מתפללים')).click();
  seek();`;
const querySamples = [];
const LIST_QUERY = `SELECT m.*, COUNT(l.id) AS purchase_count, COALESCE(SUM(l.bid_price), 0) AS purchase_total,
    COALESCE(SUM(CASE WHEN l.payment_status = 'paid' THEN 0 ELSE l.bid_price END), 0) AS debt_total
  FROM members m LEFT JOIN links l ON l.member_id = m.id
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
  const order = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
    window.__TAMRODEL_IPC__.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: arguments[0], values: [] })
      .then((rows) => done(rows.map((row) => row.code)), (e) => done(String(e)));`,
    'SELECT code FROM members ORDER BY last_name, first_name',
  );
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
      // Every card, or null once the number of mounted cards has stood still for three seconds
      // short of the whole list (a screen that mounts only the cards in view).
      const whole = () => new Promise((r) => {
        let seen = -1;
        let since = performance.now();
        const poll = () => {
          const now = cards();
          if (now >= ${MEMBERS}) return r(true);
          if (now !== seen) { seen = now; since = performance.now(); }
          if (performance.now() - since > 3000) return r(false);
          setTimeout(poll, 5);
        };
        poll();
      });
      tab.click();
      until(() => cards() > 0).then(painted).then((view) =>
        whole().then((complete) => (complete ? painted() : null)).then((all) => done({ view, all })));`);
    samples.push(view);
    if (all !== null) allSamples.push(all);
    for (const share of POSITIONS) {
      await driver.findElement(mitzvotTab).click();
      await driver.wait(until.elementLocated(By.css('.mitzvot-page')), 60000);
      positionSamples.get(share).push(await driver.executeAsyncScript(SEEK, order, share, true));
    }
    for (const share of POSITIONS) {
      await driver.executeScript("document.querySelector('.members-page').scrollTop = 0;");
      await driver.sleep(300);
      jumpSamples.get(share).push(await driver.executeAsyncScript(SEEK, order, share, false));
    }
    for (const share of POSITIONS) {
      await driver.executeScript("document.querySelector('.members-page').scrollTop = 0;");
      await driver.sleep(300);
      scrollSamples.get(share).push(await driver.executeAsyncScript(SCROLL_TO, share));
    }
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
    (allSamples.length > 0
      ? `every card in the document and painted: median ${median(allSamples).toFixed(0)} ms (${allSamples.map((s) => s.toFixed(0)).join(', ')}); `
      : 'every card in the document: never (only the cards in view are mounted); ') +
    `of it the list query through the SQL plugin: median ${median(querySamples).toFixed(0)} ms`,
);
const figuresOf = (samplesByShare) =>
  POSITIONS.map((share) => {
    const list = samplesByShare.get(share);
    return `${share * 100}%: median ${median(list).toFixed(0)} ms (${list.map((s) => s.toFixed(0)).join(', ')})`;
  }).join('; ');
console.log(`from the tab click to the cards at a position of the list painted in view: ${figuresOf(positionSamples)}`);
console.log(`on the open list, from a jump to a position to its cards painted: ${figuresOf(jumpSamples)}`);
console.log(`on the open list, from the scroll box set to a share of its height to cards painted there: ${figuresOf(scrollSamples)}`);
