// Benchmark: the dashboard's and the archive's report queries on a large congregation, through
// the host's SQL plugin (the sql_stdio tool, as the page's data layer reaches it), through the
// real window's bridge (the test build under WebKitWebDriver, the page parsing every answer),
// and by the sqlite3 command-line tool in JSON output mode on the same file, each pair measured
// in turn. Prints figures; asserts nothing about speed.
import { copyFileSync, mkdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, it } from 'vitest';
import { freshDataModule, type DataModule } from '../../tests/web/support/fresh-data';
import { SqlHost, SQL_STDIO_PATH, sqlStdioMissing } from '../../tests/web/support/sql-host';
import { CliTimer } from './cli-timer';
import { generateCongregation, LARGE_CONGREGATION, type GeneratedWeek } from './congregation';
import { interleave, reportTable, type ResultRow } from './interleave';
import { reportWorkloads, type Workload } from './workloads';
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
      'plugin',
      results,
    ),
  );
  if (pageResults.length > 0) {
    console.log(
      reportTable(
        `report queries in the window, ${REPS} interleaved runs each (ms per run; page = the same statements sent by the page through the real bridge, each answer parsed; a page sample is the mean of ${PAGE_INNER_RUNS} runs, the page's clock ticking in whole milliseconds)`,
        'page',
        pageResults,
      ),
    );
  }
  await host.stop();
});

it('dashboard and archive report queries', { timeout: 1_800_000 }, async () => {
  for (const workload of reportWorkloads(weeks, ARCHIVE_YEAR)) {
    const cli = new CliTimer(host.databaseFile, workload.statements);
    const measured = await interleave(
      REPS,
      async () => {
        const started = performance.now();
        await workload.viaDataLayer(data);
        return performance.now() - started;
      },
      () => cli.sample(),
    );
    results.push({ name: workload.name, a: measured.a, cli: measured.b });
  }
});

const PAGE_INNER_RUNS = 3;

interface Driver {
  executeAsyncScript<T>(script: string, ...args: unknown[]): Promise<T>;
  manage(): { setTimeouts(t: { script: number }): Promise<void> };
}

// One page sample: milliseconds per run of the statements, sent one after the other as the data
// layer does, each answer parsed by the bridge.
async function pageSample(driver: Driver, workload: Workload): Promise<number> {
  return driver.executeAsyncScript<number>(
    `const done = arguments[arguments.length - 1];
     const [statements, runs] = arguments;
     (async () => {
       const invoke = window.__TAMRODEL_IPC__.invoke;
       const started = performance.now();
       for (let r = 0; r < runs; r++) {
         for (const s of statements) {
           await invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: s.query, values: s.values ?? [] });
         }
       }
       done((performance.now() - started) / runs);
     })().catch((e) => done(-1));`,
    workload.statements,
    PAGE_INNER_RUNS,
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
      const cli = new CliTimer(host.databaseFile, workload.statements);
      const measured = await interleave(
        REPS,
        async () => {
          const ms = await pageSample(driver, workload);
          if (ms < 0) throw new Error(`${workload.name} failed in the page`);
          return ms;
        },
        () => cli.sample(),
      );
      pageResults.push({ name: workload.name, a: measured.a, cli: measured.b });
    }
  } finally {
    await app.stop();
  }
});
