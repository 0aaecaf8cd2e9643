// The baseline of a report in the window: the host's own reply texts for the report's
// statements, delivered to a page and parsed there by a bare WebKitGTK window
// (build-test/bench/bare_replies), with no SQL and no host behind them.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { SQL_STDIO_PATH } from '../../tests/web/support/sql-host';
import type { CliStatement } from './cli-timer';

const BARE_REPLIES = resolve(__dirname, '../../build-test/bench/bare_replies');

export class BareReplies {
  private readonly file: string;
  private readonly plan: string;

  /** Takes the replies of `steps` from the SQL plugin on the database in `configDir`. */
  constructor(configDir: string, steps: CliStatement[][]) {
    const statements = steps.flat();
    const requests = statements.map((s, id) =>
      JSON.stringify({ id, cmd: 'select', args: { db: 'sqlite:deveror.db', query: s.query, values: s.values ?? [] } }),
    );
    const run = spawnSync(SQL_STDIO_PATH, [configDir], {
      input: `${requests.join('\n')}\n`,
      encoding: 'utf8',
      maxBuffer: 1 << 30,
    });
    if (run.status !== 0) throw new Error(`sql_stdio failed: ${run.stderr}`);
    // Answers come as they are ready; put each back in its request's place, as the bridge's
    // envelope (the line without its id).
    const replies: string[] = [];
    for (const line of run.stdout.split('\n').filter(Boolean)) {
      const match = /^\{"id":(\d+),/.exec(line);
      if (!match) throw new Error(`unexpected sql_stdio line: ${line.slice(0, 100)}`);
      replies[Number(match[1])] = `{${line.slice(match[0].length)}`;
    }
    this.file = join(mkdtempSync(join(tmpdir(), 'tamrodel-bare-')), 'replies.jsonl');
    writeFileSync(this.file, `${replies.join('\n')}\n`);
    let next = 0;
    this.plan = steps.map((step) => step.map(() => next++).join(',')).join(';');
  }

  /** Milliseconds per run of the report, after `warmMs` of runs that are not counted. */
  sample(warmMs: number): number {
    const run = spawnSync(BARE_REPLIES, [this.file, this.plan, '1', String(warmMs)], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`bare_replies failed: ${run.stderr}`);
    return (JSON.parse(run.stdout.trim()) as number[])[0];
  }
}
