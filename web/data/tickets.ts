// Reads of mitzvot.
import { getDb } from './database';
import type { Ticket } from './types';

export async function getTickets(): Promise<Ticket[]> {
  const db = await getDb();
  return db.select<Ticket>('SELECT * FROM tickets ORDER BY name');
}
