// The page's handle on a database of the host's SQL plugin.
import { invoke } from './invoke';
import { sqlArgs, sqlCommands, type SqlStatementArgs, type SqlValue } from './plugin-args';

export type { SqlValue };

export interface QueryResult {
  rowsAffected: number;
  lastInsertId: number;
}

export interface BatchStatement {
  query: string;
  values?: SqlValue[];
}

export class Database {
  /** The connection string the host answered, e.g. "sqlite:deveror.db". */
  readonly path: string;

  private constructor(path: string) {
    this.path = path;
  }

  /** Opens a database the host has preloaded; rejects with the plugin's error text. */
  static async load(connection: string): Promise<Database> {
    const path = await invoke<string>(sqlCommands.load, sqlArgs.load(connection));
    return new Database(path);
  }

  /** Runs one statement that changes rows; `$1`, `$2`, ... take `values` in order. */
  execute(query: string, values: SqlValue[] = []): Promise<QueryResult> {
    return invoke<QueryResult>(sqlCommands.execute, sqlArgs.statement(this.path, query, values));
  }

  /** Runs one query; each row is an object keyed by column name or alias. */
  select<T = Record<string, unknown>>(query: string, values: SqlValue[] = []): Promise<T[]> {
    return invoke<T[]>(sqlCommands.select, sqlArgs.statement(this.path, query, values));
  }

  /** Runs the statements in one transaction: all of them take effect, or none. */
  executeBatch(statements: BatchStatement[]): Promise<QueryResult[]> {
    const list: SqlStatementArgs[] = statements.map((s) => ({
      query: s.query,
      values: s.values ?? [],
    }));
    return invoke<QueryResult[]>(sqlCommands.executeBatch, sqlArgs.batch(this.path, list));
  }

  /** Copies the database into a new dated file beside it (SQLite's online backup); its path. */
  backup(): Promise<string> {
    return invoke<string>(sqlCommands.backup, sqlArgs.close(this.path));
  }

  close(): Promise<boolean> {
    return invoke<boolean>(sqlCommands.close, sqlArgs.close(this.path));
  }
}
