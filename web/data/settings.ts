// Application settings: one text value per key. An empty value reads as not set.
import { getDb } from './database';

export async function getSetting(key: string): Promise<string | null> {
  const db = await getDb();
  const rows = await db.select<{ value: unknown }>('SELECT value FROM settings WHERE key = $1', [
    key,
  ]);
  const value = rows[0]?.value;
  return typeof value === 'string' && value !== '' ? value : null;
}

export async function setSetting(key: string, value: string): Promise<void> {
  const db = await getDb();
  await db.execute(
    `INSERT INTO settings (key, value, updated_at) VALUES ($1, $2, CURRENT_TIMESTAMP)
     ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = CURRENT_TIMESTAMP`,
    [key, value],
  );
}
