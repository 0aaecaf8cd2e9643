// Times SQL run by the sqlite3 command-line tool on a database file, its rows written in the
// tool's JSON output mode: the same statements are run many times in one process, and the time
// of a process that runs only trivial statements is taken off.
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
  const lines = ['.mode json', '.output /dev/null'];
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

/**
 * A timer for one set of statements. Each `sample()` is one measurement in milliseconds per
 * run of the statements; runs too short to stand out from a process start are repeated often
 * enough (found once, by the constructor).
 */
export class CliTimer {
  private readonly count: number;

  constructor(
    private readonly file: string,
    private readonly statements: CliStatement[],
  ) {
    let count = 1;
    while (count < 100_000 && this.measure(count) < 200) count *= 10;
    this.count = count;
  }

  sample(): number {
    return this.measure(this.count) / this.count;
  }

  private measure(count: number): number {
    // The parameter lines cost the same with or without the queries: keep them in the baseline.
    const baseline = this.statements.map((s) => ({ query: 'SELECT 1', values: s.values }));
    return wallMs(this.file, script(this.statements, count)) - wallMs(this.file, script(baseline, count));
  }
}
