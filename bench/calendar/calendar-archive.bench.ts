// Benchmark: building one Hebrew year's calendar list, and the archive's load of one calendar
// year on the large congregation of the report benchmark, through the host's SQL plugin (the
// sql_stdio tool, as the page reaches it). Prints figures; asserts nothing about speed.
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, it } from 'vitest';
import { loadArchiveYear } from '../../web/calendar/archive/load-archive-year';
import { buildYearEvents } from '../../web/calendar/hebrew-year';
import { freshDataModule } from '../../tests/web/support/fresh-data';
import { SqlHost, SQL_STDIO_PATH, sqlStdioMissing } from '../../tests/web/support/sql-host';
import { generateCongregation, LARGE_CONGREGATION } from '../reports/congregation';

const RUNS = 10;
const LAST_SATURDAY = new Date(2025, 11, 27);
const ARCHIVE_YEAR = 2025;

let host: SqlHost | undefined;
const lines: string[] = [];

async function medianMs(run: () => unknown): Promise<{ median: number; min: number; max: number }> {
  await run();
  const samples: number[] = [];
  for (let i = 0; i < RUNS; i += 1) {
    const started = performance.now();
    await run();
    samples.push(performance.now() - started);
  }
  samples.sort((a, b) => a - b);
  return { median: (samples[4] + samples[5]) / 2, min: samples[0], max: samples[RUNS - 1] };
}

function report(name: string, figures: { median: number; min: number; max: number }) {
  lines.push(
    `${name.padEnd(52)}${figures.median.toFixed(2).padStart(10)}${figures.min.toFixed(2).padStart(10)}${figures.max.toFixed(2).padStart(10)}`,
  );
}

beforeAll(async () => {
  if (sqlStdioMissing) throw new Error(`${SQL_STDIO_PATH} is missing: run scripts/build --test`);
  host = SqlHost.start();
  host.install();
  const data = await freshDataModule();
  const db = await data.initDatabase();
  const generated = await generateCongregation(db, LARGE_CONGREGATION, LAST_SATURDAY);
  console.log(
    `generated ${LARGE_CONGREGATION.members} members, ${LARGE_CONGREGATION.mitzvot} mitzvot, ` +
      `${generated.weeks.length} weeks, ${generated.sales} sales`,
  );
}, 600_000);

afterAll(async () => {
  console.log([`median of ${RUNS} runs (ms)`, `${''.padEnd(52)}${'median'.padStart(10)}${'min'.padStart(10)}${'max'.padStart(10)}`, ...lines].join('\n'));
  await host?.stop();
});

it('calendar list and archive year load', async () => {
  for (const year of [5786, 5787]) {
    report(`Hebrew year ${year}: calendar list (${buildYearEvents(year).length} entries)`, await medianMs(() => buildYearEvents(year)));
  }
  const loaded = await loadArchiveYear(ARCHIVE_YEAR);
  const sales = loaded.weeks.reduce((n, w) => n + w.mitzvotCount, 0);
  report(
    `archive load of ${ARCHIVE_YEAR} (${loaded.weeks.length} weeks, ${sales} sales)`,
    await medianMs(() => loadArchiveYear(ARCHIVE_YEAR)),
  );
});
