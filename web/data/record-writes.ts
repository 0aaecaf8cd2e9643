// The member and mitzva records the service answered after an edit, written into the local
// database.
import { fieldValues } from './cloud-import';
import { getDb } from './database';

type Row = Record<string, unknown>;

const UPDATE_MEMBER = `UPDATE members SET first_name = $1, last_name = $2, phone = $3, email = $4,
  notes = $5, notification_preferences = $6, updated_at = $7 WHERE id = $8`;

// A new record is inserted, never put in place of another: a clash on its id or code fails.
const INSERT_MEMBER_RECORD = `INSERT INTO members (id, code, first_name, last_name, phone, email, notes, notification_preferences, created_at, updated_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)`;

const INSERT_TICKET_RECORD = `INSERT INTO tickets (id, code, name, price, notes, available_on_holidays, holidays_only, created_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8)`;

const UPDATE_TICKET = `UPDATE tickets SET name = $1, price = $2, notes = $3, available_on_holidays = $4,
  holidays_only = $5 WHERE id = $6`;

export async function storeMemberRecord(member: Row): Promise<void> {
  const db = await getDb();
  await db.execute(
    INSERT_MEMBER_RECORD,
    fieldValues(member, [
      'id',
      'code',
      'first_name',
      'last_name',
      'phone',
      'email',
      'notes',
      'notification_preferences',
      'created_at',
      'updated_at',
    ]),
  );
}

export async function updateMemberRecord(member: Row): Promise<void> {
  const db = await getDb();
  await db.execute(
    UPDATE_MEMBER,
    fieldValues(member, [
      'first_name',
      'last_name',
      'phone',
      'email',
      'notes',
      'notification_preferences',
      'updated_at',
      'id',
    ]),
  );
}

export async function storeTicketRecord(ticket: Row): Promise<void> {
  const db = await getDb();
  await db.execute(
    INSERT_TICKET_RECORD,
    fieldValues(ticket, ['id', 'code', 'name', 'price', 'notes', 'available_on_holidays', 'holidays_only', 'created_at']),
  );
}

export async function updateTicketRecord(ticket: Row): Promise<void> {
  const db = await getDb();
  await db.execute(
    UPDATE_TICKET,
    fieldValues(ticket, ['name', 'price', 'notes', 'available_on_holidays', 'holidays_only', 'id']),
  );
}

async function deleteTogether(id: number, statements: string[]): Promise<void> {
  const db = await getDb();
  await db.executeBatch(statements.map((query) => ({ query, values: [id] })));
}

/** The member and its purchases of every week, together. */
export function deleteMemberRecord(id: number): Promise<void> {
  return deleteTogether(id, ['DELETE FROM links WHERE member_id = $1', 'DELETE FROM members WHERE id = $1']);
}

/** The mitzva and its purchases of every week, together. */
export function deleteTicketRecord(id: number): Promise<void> {
  return deleteTogether(id, ['DELETE FROM links WHERE ticket_id = $1', 'DELETE FROM tickets WHERE id = $1']);
}
