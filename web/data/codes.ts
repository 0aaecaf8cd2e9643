// The next free numeric card code for a new member or mitzva. Nothing is reserved: each new
// record asks again after the previous one is stored.
import { getDb } from './database';

/** The smallest positive integer not among the numbers the codes begin with. */
export function smallestUnusedNumber(codes: readonly string[]): number {
  const used = new Set<number>();
  for (const code of codes) {
    const digits = /^[0-9]+/.exec(code)?.[0];
    if (digits === undefined) continue;
    const number = Number(digits);
    if (number > 0) used.add(number);
  }
  let next = 1;
  while (used.has(next)) next += 1;
  return next;
}

async function nextNumericCode(query: string): Promise<string> {
  const db = await getDb();
  const rows = await db.select<{ code: string }>(query);
  return String(smallestUnusedNumber(rows.map((row) => String(row.code))));
}

export function getNextNumericMemberCode(): Promise<string> {
  return nextNumericCode("SELECT code FROM members WHERE code GLOB '[0-9]*'");
}

export function getNextNumericTicketCode(): Promise<string> {
  return nextNumericCode("SELECT code FROM tickets WHERE code GLOB '[0-9]*'");
}
