// Copies of the local database taken before its data is replaced.
import { getDb } from './database';

/** True when the local database holds members, mitzvot or purchases. */
export async function hasLocalData(): Promise<boolean> {
  const db = await getDb();
  const rows = await db.select(
    'SELECT 1 FROM members UNION ALL SELECT 1 FROM tickets UNION ALL SELECT 1 FROM links LIMIT 1',
  );
  return rows.length > 0;
}

/** Copies the database into a new dated file of its backups folder; the file's path. */
export async function backupDatabase(): Promise<string> {
  const db = await getDb();
  return db.backup();
}
