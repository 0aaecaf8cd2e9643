// Runs the real SQL plugin (build-test/tools/sql_stdio) in a child process and lets the page
// modules reach it through `window.__TAMRODEL_IPC__`, as they would inside the host.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const repoRoot = resolve(__dirname, '../../..');

export const SQL_STDIO_PATH =
  process.env.TAMRODEL_SQL_STDIO ?? join(repoRoot, 'build-test/tools/sql_stdio');
export const sqlStdioMissing = !existsSync(SQL_STDIO_PATH);
if (sqlStdioMissing) {
  console.warn(
    `Skipping the database tests: ${SQL_STDIO_PATH} is missing (build it with scripts/build --test).`,
  );
}

export const DB = 'sqlite:deveror.db';

interface Answer {
  id: number | null;
  ok: boolean;
  value?: unknown;
  table?: unknown[][];
  error?: string;
}

// A query's rows come as a table, the column names and then each row's values; the page's
// bridge hands them on as one object per row, and so does this stand-in for it.
function rowsOf([names, ...rows]: unknown[][]): Record<string, unknown>[] {
  const keys = names.map(String);
  const plain = !keys.includes('__proto__');
  return rows.map((values) => {
    const row: Record<string, unknown> = {};
    keys.forEach((key, column) => {
      if (plain) row[key] = values[column];
      else Object.defineProperty(row, key, { value: values[column], writable: true, enumerable: true, configurable: true });
    });
    return row;
  });
}

export class SqlHost {
  readonly configDir: string;
  /** Every plugin:sql command the page sent, in order. */
  readonly calls: { cmd: string; args: Record<string, unknown> }[] = [];
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly pending = new Map<number, (answer: Answer) => void>();
  private nextId = 1;

  private constructor(configDir: string, executable: string) {
    this.configDir = configDir;
    this.child = spawn(executable, [configDir], { stdio: ['pipe', 'pipe', 'pipe'] });
    // Answers are JSON lines: split on "\n" only (a JSON text never holds a raw newline).
    let buffered = '';
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (chunk: string) => {
      buffered += chunk;
      let end: number;
      while ((end = buffered.indexOf('\n')) >= 0) {
        const line = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        if (line !== '') this.receive(line);
      }
    });
  }

  private receive(line: string): void {
    let answer: Answer;
    try {
      answer = JSON.parse(line) as Answer;
    } catch {
      throw new Error(`sql_stdio wrote an unreadable line: ${line.slice(0, 200)}`);
    }
    if (answer.id === null) throw new Error(`sql_stdio: ${answer.error}`);
    this.pending.get(answer.id)?.(answer);
    this.pending.delete(answer.id);
  }

  /** Starts the plugin on a new, empty configuration folder (or on `configDir`). */
  static start(configDir?: string, executable: string = SQL_STDIO_PATH): SqlHost {
    return new SqlHost(configDir ?? mkdtempSync(join(tmpdir(), 'tamrodel-sql-')), executable);
  }

  get databaseFile(): string {
    return join(this.configDir, 'deveror.db');
  }

  /** One plugin command; rejects with the plugin's error text, like the host's bridge. */
  request(command: string, args: Record<string, unknown>): Promise<unknown> {
    const id = this.nextId++;
    return new Promise((resolvePromise, reject) => {
      this.pending.set(id, (answer) =>
        answer.ok
          ? resolvePromise(answer.table ? rowsOf(answer.table) : answer.value)
          : reject(answer.error),
      );
      this.child.stdin.write(`${JSON.stringify({ id, cmd: command, args })}\n`);
    });
  }

  /** Runs statements directly (fixtures), not counted among the page's calls. */
  async exec(...statements: string[]): Promise<void> {
    for (const query of statements) await this.request('execute', { db: DB, query, values: [] });
  }

  select<T = Record<string, unknown>>(query: string, values: unknown[] = []): Promise<T[]> {
    return this.request('select', { db: DB, query, values }) as Promise<T[]>;
  }

  /** Makes the page's `invoke` reach this plugin. */
  install(): void {
    window.__TAMRODEL_IPC__ = {
      invoke: (cmd: string, args: unknown = {}) => {
        const prefix = 'plugin:sql|';
        if (!cmd.startsWith(prefix)) return Promise.reject(`Command ${cmd} not found`);
        const plain = args as Record<string, unknown>;
        this.calls.push({ cmd, args: plain });
        return this.request(cmd.slice(prefix.length), plain);
      },
    };
  }

  async stop(): Promise<void> {
    delete window.__TAMRODEL_IPC__;
    const exited = new Promise((done) => this.child.once('exit', done));
    this.child.stdin.end();
    await exited;
    rmSync(this.configDir, { recursive: true, force: true });
  }
}

/** The columns of a table, in order. */
export async function columnsOf(host: SqlHost, table: string): Promise<string[]> {
  const rows = await host.select<{ name: string }>(`PRAGMA table_info(${table})`);
  return rows.map((row) => row.name);
}

export async function tablesOf(host: SqlHost): Promise<string[]> {
  const rows = await host.select<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
  );
  return rows.map((row) => row.name);
}
