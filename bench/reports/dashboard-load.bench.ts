// Benchmark: the dashboard's week load on a large congregation, from the mount with a newly
// selected week (the root remounts the dashboard for every week choice) to the purchases table
// committed to the document, next to the data layer's three queries alone. Rendered by React in
// jsdom against the host's SQL plugin (the sql_stdio tool); prints figures, asserts nothing.
import { cleanup, render } from '@testing-library/react';
import { performance } from 'node:perf_hooks';
import { createElement } from 'react';
import { afterAll, beforeAll, it, vi } from 'vitest';
import { SqlHost, SQL_STDIO_PATH, sqlStdioMissing } from '../../tests/web/support/sql-host';
import type { DataModule } from '../../tests/web/support/fresh-data';
import type { Week } from '../../web/data/types';
import { initTranslations } from '../../web/frame/i18n';
import { generateCongregation, LARGE_CONGREGATION } from './congregation';

const REPS = Number(process.env.BENCH_REPS ?? 10);
const LAST_SATURDAY = new Date(2025, 11, 27);

let host: SqlHost;
let data: DataModule;
let week: Week;

const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

beforeAll(async () => {
  if (sqlStdioMissing) throw new Error(`${SQL_STDIO_PATH} is missing: run scripts/build --test`);
  initTranslations();
  host = SqlHost.start();
  host.install();
  vi.resetModules();
  data = await import('../../web/data');
  const db = await data.initDatabase();
  const { weeks, sales } = await generateCongregation(db, LARGE_CONGREGATION, LAST_SATURDAY);
  const last = weeks[weeks.length - 1];
  [week] = await db.select<Week>('SELECT * FROM weeks WHERE week_number = $1 AND year = $2', [
    last.week_number,
    last.year,
  ]);
  console.log(`dashboard load benchmark: ${LARGE_CONGREGATION.members} members, ${LARGE_CONGREGATION.mitzvot} mitzvot, ${sales} sales`);
}, 600_000);

afterAll(async () => {
  cleanup();
  await host?.stop();
});

/** Resolves once the table holds `rows` body rows. */
function tableFilled(container: HTMLElement, rows: number): Promise<void> {
  const filled = () => container.querySelectorAll('.data-table tbody tr').length >= rows;
  return new Promise((resolve) => {
    if (filled()) return resolve();
    const observer = new MutationObserver(() => {
      if (!filled()) return;
      observer.disconnect();
      resolve();
    });
    observer.observe(container, { childList: true, subtree: true });
  });
}

it('dashboard week load', { timeout: 1_800_000 }, async () => {
  // React renders on its own scheduler here, as in the window, not inside test batches.
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
  const { Dashboard } = await import('../../web/dashboard/Dashboard');
  const { ToastProvider } = await import('../../web/frame/ToastContext');
  const buyers = await data.getMembersWithPurchases(week.week_number, week.year);
  const rows = buyers.reduce((sum, buyer) => sum + buyer.purchases.length, 0);

  const queries: number[] = [];
  const mounts: number[] = [];
  for (let i = 0; i < REPS + 2; i += 1) {
    let started = performance.now();
    await data.getWeekStats(week.week_number, week.year);
    await data.getTicketsWithPurchasers(week.week_number, week.year);
    await data.getMembersWithPurchases(week.week_number, week.year);
    const queryMs = performance.now() - started;

    started = performance.now();
    const { container } = render(createElement(ToastProvider, null, createElement(Dashboard, { initialWeek: week })));
    await tableFilled(container, rows);
    const mountMs = performance.now() - started;
    cleanup();
    if (i < 2) continue; // warm-up
    queries.push(queryMs);
    mounts.push(mountMs);
  }
  console.log(
    [
      `dashboard week load, ${buyers.length} buyers and ${rows} purchases in the week, median of ${REPS} (ms)`,
      `  data layer's three queries (stats, mitzva rows, buyers): ${median(queries).toFixed(1)}`,
      `  mount with the week to the table in the document:       ${median(mounts).toFixed(1)}`,
    ].join('\n'),
  );
});
