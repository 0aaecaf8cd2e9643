// Benchmark: the dashboard's and the archive's report queries on a large congregation, through
// the host's SQL plugin (the sql_stdio tool, as the page's data layer reaches it), through the
// real window's bridge (the test build under WebKitWebDriver, the page sending each report's
// statements as the application does and taking every answer), next to a bare WebKitGTK window
// that delivers the same reply texts to its page and parses them, and the sqlite3 command-line
// tool in JSON output mode on the same file; the contenders measured in turn. Prints figures;
// asserts nothing about speed.
import { copyFileSync, mkdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, it } from 'vitest';
import { freshDataModule, type DataModule } from '../../tests/web/support/fresh-data';
import { SqlHost, SQL_STDIO_PATH, sqlStdioMissing } from '../../tests/web/support/sql-host';
import { BareReplies } from './bare-replies';
import { CliTimer } from './cli-timer';
import { generateCongregation, LARGE_CONGREGATION, type GeneratedWeek } from './congregation';
import { interleave, reportTable, type ResultRow } from './interleave';
import { reportWorkloads, statementsOf, type Workload } from './workloads';
// @ts-expect-error -- the end-to-end harness is plain JavaScript without type declarations
import { freshProfile, startApp, waitForApp } from '../../tests/e2e/harness.mjs';

const REPS = Number(process.env.BENCH_REPS ?? 10);
const LAST_SATURDAY = new Date(2025, 11, 27);
const ARCHIVE_YEAR = 2025;

let host: SqlHost;
let data: DataModule;
let weeks: GeneratedWeek[];

const results: ResultRow[] = [];
const pageResults: ResultRow[] = [];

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
  console.log(
    reportTable(
      `report queries, ${REPS} interleaved runs each (ms per run; plugin = the data layer through the host's SQL plugin in sql_stdio, JSON included)`,
      ['plugin', 'sqlite3'],
      results,
    ),
  );
  if (pageResults.length > 0) {
    console.log(
      reportTable(
        `report queries in the window, ${REPS} interleaved runs each (ms per run; page = the statements sent by the page through the real bridge as the application sends them, every answer taken; bare = a bare WebKitGTK window delivering the same reply texts to its page and parsing them, no SQL behind them; each window sample runs the report for at least ${SAMPLE_MS} ms after ${WARM_MS} ms of warm-up)`,
        ['page', 'bare', 'sqlite3'],
        pageResults,
      ),
    );
  }
  await host.stop();
});

it('dashboard and archive report queries', { timeout: 1_800_000 }, async () => {
  for (const workload of reportWorkloads(weeks, ARCHIVE_YEAR)) {
    const cli = new CliTimer(host.databaseFile, statementsOf(workload));
    const measured = await interleave(REPS, [
      async () => {
        const started = performance.now();
        await workload.viaDataLayer(data);
        return performance.now() - started;
      },
      () => cli.sample(),
    ]);
    results.push({ name: workload.name, figures: measured });
  }
});

const SAMPLE_MS = 250;
const WARM_MS = 1000;

interface Driver {
  executeAsyncScript<T>(script: string, ...args: unknown[]): Promise<T>;
  manage(): { setTimeouts(t: { script: number }): Promise<void> };
}

// One page sample: milliseconds per run of the report, its steps one after the other and the
// statements of a step at the same time, repeated for at least SAMPLE_MS (the page's clock
// ticks in whole milliseconds). Runs for WARM_MS first and drops them, as the bare window does:
// after the other contenders' turns the window's first runs are measurably slower on this
// machine, for longer than a few runs.
async function pageSample(driver: Driver, workload: Workload): Promise<number> {
  return driver.executeAsyncScript<number>(
    `const done = arguments[arguments.length - 1];
     const [steps, sampleMs, warmMs] = arguments;
     (async () => {
       const invoke = window.__TAMRODEL_IPC__.invoke;
       const select = (s) => invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: s.query, values: s.values ?? [] });
       const report = async () => {
         for (const step of steps) await Promise.all(step.map(select));
       };
       const warming = performance.now();
       while (performance.now() - warming < warmMs) await report();
       let runs = 0;
       const started = performance.now();
       while (runs < 3 || performance.now() - started < sampleMs) {
         await report();
         runs++;
       }
       done((performance.now() - started) / runs);
     })().catch((e) => done(-1));`,
    workload.steps,
    SAMPLE_MS,
    WARM_MS,
  );
}

it('the same reports through the real window', { timeout: 1_800_000 }, async () => {
  const profile = freshProfile();
  mkdirSync(profile.configDir, { recursive: true });
  copyFileSync(host.databaseFile, join(profile.configDir, 'deveror.db'));
  const app = await startApp({ profile });
  try {
    await waitForApp(app.driver);
    const driver = app.driver as Driver;
    await driver.manage().setTimeouts({ script: 600_000 });
    for (const workload of reportWorkloads(weeks, ARCHIVE_YEAR)) {
      const cli = new CliTimer(host.databaseFile, statementsOf(workload));
      const bare = new BareReplies(host.configDir, workload.steps);
      const measured = await interleave(REPS, [
        async () => {
          const ms = await pageSample(driver, workload);
          if (ms < 0) throw new Error(`${workload.name} failed in the page`);
          return ms;
        },
        () => bare.sample(WARM_MS),
        () => cli.sample(),
      ]);
      pageResults.push({ name: workload.name, figures: measured });
    }
  } finally {
    await app.stop();
  }
});
