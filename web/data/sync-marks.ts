// Two settings rows that tie the local data to the service: the account whose download put it
// there, and a mark of local changes that have not reached that account yet. Both outlive the
// program, so a restart does not forget an upload that failed.
import { getDb } from './database';
import { getSetting, setSetting } from './settings';
import type { BatchStatement } from '../host-api/sql';

export const DATA_ACCOUNT_KEY = 'cloud_data_account';
export const UPLOAD_PENDING_KEY = 'cloud_upload_pending';

const UPSERT_SETTING = `INSERT INTO settings (key, value, updated_at) VALUES ($1, $2, CURRENT_TIMESTAMP)
  ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = CURRENT_TIMESTAMP`;

/** The account id (as text) of the last good download, or null when unknown. */
export function getDataAccount(): Promise<string | null> {
  return getSetting(DATA_ACCOUNT_KEY);
}

/** The current pending mark (a text that changes with every mark), or null. */
export function getUploadPending(): Promise<string | null> {
  return getSetting(UPLOAD_PENDING_KEY);
}

let markCount = 0;

/** A new value for the mark, so an upload that read an older one does not clear a newer change. */
function nextMark(): string {
  markCount += 1;
  return `${Date.now()}-${markCount}`;
}

/** Marks local changes as not uploaded; each mark is a new value. */
export async function markUploadPending(): Promise<void> {
  await setSetting(UPLOAD_PENDING_KEY, nextMark());
}

/**
 * The statement that marks a change as not uploaded, to run in the change's own transaction: a
 * kill between the change and a later mark would leave a change that the next download drops.
 * With `onlyAfterChange` the mark is set only when the statement just before it changed a row.
 */
export function markPendingStatement(onlyAfterChange = false): BatchStatement {
  return {
    query: `INSERT INTO settings (key, value, updated_at) SELECT $1, $2, CURRENT_TIMESTAMP
      WHERE ${onlyAfterChange ? 'changes() > 0' : 'true'}
      ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated_at = CURRENT_TIMESTAMP`,
    values: [UPLOAD_PENDING_KEY, nextMark()],
  };
}

/** Clears the mark, unless a later change has marked it anew since `seen` was read. */
export async function clearUploadPending(seen: string | null): Promise<void> {
  if (seen === null) return;
  const db = await getDb();
  await db.execute('DELETE FROM settings WHERE key = $1 AND value = $2', [UPLOAD_PENDING_KEY, seen]);
}

/** Statements that record a fresh download for `account`: its account, and nothing pending. */
export function downloadedForStatements(account: string | null): BatchStatement[] {
  const statements: BatchStatement[] = [
    { query: 'DELETE FROM settings WHERE key = $1', values: [UPLOAD_PENDING_KEY] },
  ];
  if (account === null) {
    statements.push({ query: 'DELETE FROM settings WHERE key = $1', values: [DATA_ACCOUNT_KEY] });
  } else {
    statements.push({ query: UPSERT_SETTING, values: [DATA_ACCOUNT_KEY, account] });
  }
  return statements;
}
