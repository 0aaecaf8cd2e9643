// Member and mitzva edits: the service first, then the record it answers into the local
// database. Each throws an Error with a Hebrew message when signed out or refused.
import {
  apiCreateMember,
  apiCreateTicket,
  apiDeleteMember,
  apiDeleteTicket,
  apiUpdateMember,
  apiUpdateTicket,
  type MemberFields,
  type TicketFields,
} from '../account/records-api';
import { isAuthenticated } from '../account/stored-sign-in';
import type { ServiceRecord, ServiceResult } from '../account/types';
import { getDb } from '../data';
import { fieldValues, memberStatement } from './import';
import { syncTexts } from './texts';

type Texts = { signedOut: string; failed: string };

const UPDATE_MEMBER = `UPDATE members SET first_name = $1, last_name = $2, phone = $3, email = $4,
  notes = $5, notification_preferences = $6, updated_at = $7 WHERE id = $8`;

const INSERT_TICKET_RECORD = `INSERT OR REPLACE INTO tickets (id, code, name, price, notes, available_on_holidays, holidays_only, created_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8)`;

const UPDATE_TICKET = `UPDATE tickets SET name = $1, price = $2, notes = $3, available_on_holidays = $4,
  holidays_only = $5 WHERE id = $6`;

async function requireSignIn(texts: Texts): Promise<void> {
  if (!(await isAuthenticated())) throw new Error(texts.signedOut);
}

/** Adds each optional field only when it is not empty. */
function withOptional(
  fields: Record<string, unknown>,
  optional: Record<string, string | null | undefined>,
): Record<string, unknown> {
  const body = { ...fields };
  for (const [key, value] of Object.entries(optional)) {
    if (value !== undefined && value !== null && value !== '') body[key] = value;
  }
  return body;
}

function accepted(result: ServiceResult, field: 'member' | 'ticket', texts: Texts): ServiceRecord {
  const record = result[field];
  if (!result.success || !record) throw new Error(result.error || texts.failed);
  return record;
}


export async function createMemberSync(
  firstName: string,
  lastName: string,
  phone?: string | null,
  email?: string | null,
  notes?: string | null,
  code?: string | null,
): Promise<ServiceRecord> {
  const texts = syncTexts.createMember;
  await requireSignIn(texts);
  const fields: MemberFields = withOptional(
    { first_name: firstName, last_name: lastName },
    { phone, email, notes, code },
  );
  const member = accepted(await apiCreateMember(fields), 'member', texts);
  const db = await getDb();
  const { query, values } = memberStatement(member);
  await db.execute(query, values);
  return member;
}

export async function updateMemberSync(
  id: number,
  firstName: string,
  lastName: string,
  phone?: string | null,
  email?: string | null,
  notes?: string | null,
  notificationPreferences?: string | null,
): Promise<ServiceRecord> {
  const texts = syncTexts.updateMember;
  await requireSignIn(texts);
  const fields: MemberFields = withOptional(
    { first_name: firstName, last_name: lastName },
    { phone, email, notes, notification_preferences: notificationPreferences },
  );
  const member = accepted(await apiUpdateMember(id, fields), 'member', texts);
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
  return member;
}

async function deleteEverywhere(
  id: number,
  texts: Texts,
  remove: (id: number) => Promise<ServiceResult>,
  statements: string[],
): Promise<void> {
  await requireSignIn(texts);
  const result = await remove(id);
  if (!result.success) throw new Error(result.error || texts.failed);
  const db = await getDb();
  await db.executeBatch(statements.map((query) => ({ query, values: [id] })));
}

/** Deletes the member and its purchases of every week. */
export function deleteMemberSync(id: number): Promise<void> {
  return deleteEverywhere(id, syncTexts.deleteMember, apiDeleteMember, [
    'DELETE FROM links WHERE member_id = $1',
    'DELETE FROM members WHERE id = $1',
  ]);
}

export async function createTicketSync(
  name: string,
  price = 0,
  notes?: string | null,
  availableOnHolidays = true,
  holidaysOnly = false,
  code?: string | null,
): Promise<ServiceRecord> {
  const texts = syncTexts.createTicket;
  await requireSignIn(texts);
  const fields = withOptional(
    { name, price, available_on_holidays: availableOnHolidays, holidays_only: holidaysOnly },
    { notes, code },
  ) as TicketFields;
  const ticket = accepted(await apiCreateTicket(fields), 'ticket', texts);
  const db = await getDb();
  await db.execute(
    INSERT_TICKET_RECORD,
    fieldValues(ticket, [
      'id',
      'code',
      'name',
      'price',
      'notes',
      'available_on_holidays',
      'holidays_only',
      'created_at',
    ]),
  );
  return ticket;
}

export async function updateTicketSync(
  id: number,
  name: string,
  price = 0,
  notes?: string | null,
  availableOnHolidays = true,
  holidaysOnly = false,
): Promise<ServiceRecord> {
  const texts = syncTexts.updateTicket;
  await requireSignIn(texts);
  const fields = withOptional(
    { name, price, available_on_holidays: availableOnHolidays, holidays_only: holidaysOnly },
    { notes },
  ) as TicketFields;
  const ticket = accepted(await apiUpdateTicket(id, fields), 'ticket', texts);
  const db = await getDb();
  await db.execute(
    UPDATE_TICKET,
    fieldValues(ticket, ['name', 'price', 'notes', 'available_on_holidays', 'holidays_only', 'id']),
  );
  return ticket;
}

/** Deletes the mitzva and its purchases of every week. */
export function deleteTicketSync(id: number): Promise<void> {
  return deleteEverywhere(id, syncTexts.deleteTicket, apiDeleteTicket, [
    'DELETE FROM links WHERE ticket_id = $1',
    'DELETE FROM tickets WHERE id = $1',
  ]);
}
