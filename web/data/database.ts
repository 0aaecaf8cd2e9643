// The one connection of the web user interface to the local database file.
import { Database } from '../host-api/sql';
import { runStartupSequence } from './migrations';

export const DATABASE_CONNECTION = 'sqlite:deveror.db';

let cached: Database | null = null;
let startup: Promise<Database> | null = null;

async function openAndMigrate(): Promise<Database> {
  const db = await Database.load(DATABASE_CONNECTION);
  cached = db;
  await runStartupSequence(db);
  return db;
}

/**
 * Opens the database and brings its tables to their current form, once per page load. Callers
 * that come while the start-up runs share it. When loading fails nothing is kept and the next
 * call tries again; when a later step fails the handle stays and is answered from then on.
 */
export function initDatabase(): Promise<Database> {
  if (startup) return startup;
  if (cached) return Promise.resolve(cached);
  const running = openAndMigrate().finally(() => {
    if (startup === running) startup = null;
  });
  startup = running;
  return running;
}

/** The shared handle; the first call opens and migrates the database. */
export function getDb(): Promise<Database> {
  return startup ?? (cached ? Promise.resolve(cached) : initDatabase());
}
