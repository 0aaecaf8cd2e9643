// Benchmark: the dashboard's and the archive's report queries on a large congregation, through
// the host's SQL plugin (the sql_stdio tool, as the page reaches it) and by the sqlite3
// command-line tool on the same file. Prints figures; asserts nothing about speed.
import { statSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, it } from 'vitest';
import { freshDataModule, type DataModule } from '../../tests/web/support/fresh-data';
import { SqlHost, SQL_STDIO_PATH, sqlStdioMissing } from '../../tests/web/support/sql-host';
import {
  COUNT_MEMBERS,
  COUNT_TICKETS,
  TICKETS_WITH_PURCHASERS,
  WEEK_PURCHASE_ROWS,
} from '../../web/data/reports';
import { GET_WEEKS_WITH_LINKS } from '../../web/data/weeks';
import { timeWithCli, type CliStatement } from './cli-timer';
import { generateCongregation, LARGE_CONGREGATION, type GeneratedWeek } from './congregation';

const REPS = Number(process.env.BENCH_REPS ?? 10);
const LAST_SATURDAY = new Date(2025, 11, 27);
const ARCHIVE_YEAR = 2025;

let host: SqlHost;
let data: DataModule;
let weeks: GeneratedWeek[];

interface Row {
  name: string;
  pluginMedian: number;
  pluginMean: number;
  cli: number;
}
const results: Row[] = [];

async function timePlugin(run: () => Promise<unknown>): Promise<{ median: number; mean: number }> {
  await run();
  await run();
  const samples: number[] = [];
  for (let i = 0; i < REPS; i += 1) {
    const started = performance.now();
    await run();
    samples.push(performance.now() - started);
  }
  samples.sort((a, b) => a - b);
  return {
    median: samples[Math.floor(samples.length / 2)],
    mean: samples.reduce((a, b) => a + b, 0) / samples.length,
  };
}

async function measure(name: string, run: () => Promise<unknown>, sql: CliStatement[]) {
  const plugin = await timePlugin(run);
  const cli = timeWithCli(host.databaseFile, sql, REPS);
  results.push({ name, pluginMedian: plugin.median, pluginMean: plugin.mean, cli });
}

beforeAll(async () => {
  if (sqlStdioMissing) throw new Error(`${SQL_STDIO_PATH} is missing: run scripts/build --test`);
  host = SqlHost.start();
  host.install();
  data = await freshDataModule();
  const db = await data.initDatabase();
  const started = performance.now();
  const generated = await generateCongregation(db, LARGE_CONGREGATION, LAST_SATURDAY);
  weeks = generated.weeks;
  await db.select('PRAGMA wal_checkpoint(TRUNCATE)');
  const size = statSync(host.databaseFile).size;
  console.log(
    `generated ${LARGE_CONGREGATION.members} members, ${LARGE_CONGREGATION.mitzvot} mitzvot, ` +
      `${weeks.length} weeks, ${generated.sales} sales in ${((performance.now() - started) / 1000).toFixed(1)} s; ` +
      `file ${(size / 1048576).toFixed(1)} MiB`,
  );
}, 600_000);

afterAll(async () => {
  if (!host) return;
  const pad = (text: string, width: number) => text.padStart(width);
  const lines = [
    `report queries, ${REPS} runs each (ms per run; plugin = through the host's SQL plugin, JSON included)`,
    `${'query'.padEnd(46)}${pad('plugin median', 14)}${pad('plugin mean', 13)}${pad('sqlite3 CLI', 13)}${pad('ratio', 8)}`,
    ...results.map(
      (r) =>
        `${r.name.padEnd(46)}${pad(r.pluginMedian.toFixed(2), 14)}${pad(r.pluginMean.toFixed(2), 13)}` +
        `${pad(r.cli.toFixed(2), 13)}${pad((r.pluginMedian / r.cli).toFixed(2), 8)}`,
    ),
  ];
  console.log(lines.join('\n'));
  await host.stop();
});

it('dashboard and archive report queries', { timeout: 1_800_000 }, async () => {
  const week = weeks[weeks.length - 1];
  const args = [week.week_number, week.year];
  const stats: CliStatement[] = [{ query: COUNT_MEMBERS }, { query: COUNT_TICKETS }];
  const tickets: CliStatement = { query: TICKETS_WITH_PURCHASERS, values: args };
  const buyers: CliStatement = { query: WEEK_PURCHASE_ROWS, values: args };

  await measure('getWeekStats', () => data.getWeekStats(week.week_number, week.year), stats);
  await measure(
    'getTicketsWithPurchasers (one week)',
    () => data.getTicketsWithPurchasers(week.week_number, week.year),
    [tickets],
  );
  await measure(
    'getMembersWithPurchases (one week, grouped)',
    () => data.getMembersWithPurchases(week.week_number, week.year),
    [buyers],
  );
  await measure(
    'dashboard week load (the three above)',
    async () => {
      await data.getWeekStats(week.week_number, week.year);
      await data.getTicketsWithPurchasers(week.week_number, week.year);
      await data.getMembersWithPurchases(week.week_number, week.year);
    },
    [...stats, tickets, buyers],
  );
  await measure('getMembers (cart member list)', () => data.getMembers(), [
    { query: 'SELECT * FROM members ORDER BY last_name, first_name' },
  ]);
  await measure('getWeeksWithLinks', () => data.getWeeksWithLinks(), [{ query: GET_WEEKS_WITH_LINKS }]);

  const yearWeeks = weeks.filter((w) => w.year === ARCHIVE_YEAR);
  await measure(
    `archive year load (${yearWeeks.length} weeks of ${ARCHIVE_YEAR})`,
    async () => {
      const rows = await data.getWeeksWithLinks();
      for (const w of rows.filter((r) => r.year === ARCHIVE_YEAR)) {
        await data.getTicketsWithPurchasers(w.week_number, w.year);
      }
    },
    [
      { query: GET_WEEKS_WITH_LINKS },
      ...yearWeeks.map((w) => ({ query: TICKETS_WITH_PURCHASERS, values: [w.week_number, w.year] })),
    ],
  );
});
