// Times SQL run by the sqlite3 command-line tool on a database file: the same statements are
// run `reps` times in one process, and the time of a process that only starts is taken off.
import { spawnSync } from 'node:child_process';
import { performance } from 'node:perf_hooks';
import type { SqlValue } from '../../web/host-api/sql';

export interface CliStatement {
  query: string;
  values?: SqlValue[];
}

function literal(value: SqlValue): string {
  if (value === null) return 'NULL';
  if (typeof value === 'number') return String(value);
  return `'${value.replaceAll("'", "''")}'`;
}

function script(statements: CliStatement[], reps: number): string {
  const lines = ['.output /dev/null'];
  for (let r = 0; r < reps; r += 1) {
    for (const { query, values = [] } of statements) {
      values.forEach((value, i) => lines.push(`.parameter set $${i + 1} ${literal(value)}`));
      lines.push(`${query.replace(/\s+/g, ' ').trim()};`);
    }
  }
  return `${lines.join('\n')}\n`;
}

function wallMs(file: string, input: string): number {
  const started = performance.now();
  const run = spawnSync('sqlite3', ['-bail', file], { input, encoding: 'utf8' });
  const elapsed = performance.now() - started;
  if (run.status !== 0) throw new Error(`sqlite3 failed: ${run.stderr}`);
  return elapsed;
}

const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

/**
 * Milliseconds per run of the statements (median of three measurements). Runs that are too
 * short to stand out from a process start are repeated more often.
 */
export function timeWithCli(file: string, statements: CliStatement[], reps: number): number {
  // The parameter lines cost the same with or without the queries: keep them in the baseline.
  const baselineStatements = statements.map((s) => ({ query: 'SELECT 1', values: s.values }));
  const measureOnce = (count: number) =>
    wallMs(file, script(statements, count)) - wallMs(file, script(baselineStatements, count));
  let count = reps;
  while (count < 100_000 && measureOnce(count) < 200) count *= 10;
  const samples = [0, 1, 2].map(() => measureOnce(count) / count);
  return median(samples);
}
