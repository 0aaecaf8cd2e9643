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
import {
  deleteMemberRecord,
  deleteTicketRecord,
  storeMemberRecord,
  storeTicketRecord,
  updateMemberRecord,
  updateTicketRecord,
} from '../data/record-writes';
import { syncTexts } from './texts';

type Texts = { signedOut: string; failed: string };

/**
 * The service created the record but the local database refused it (for one, another row
 * holds its code). The record exists on the service; the next download brings it.
 */
export class LocalWriteError extends Error {
  constructor(
    readonly record: ServiceRecord,
    cause: unknown,
  ) {
    super(cause instanceof Error ? cause.message : String(cause), { cause });
    this.name = 'LocalWriteError';
  }
}

async function storeCreated(record: ServiceRecord, store: (record: ServiceRecord) => Promise<void>) {
  try {
    await store(record);
  } catch (failure) {
    throw new LocalWriteError(record, failure);
  }
}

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
  await storeCreated(member, storeMemberRecord);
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
  await updateMemberRecord(member);
  return member;
}

async function deleteEverywhere(
  id: number,
  texts: Texts,
  remove: (id: number) => Promise<ServiceResult>,
  removeLocal: (id: number) => Promise<void>,
): Promise<void> {
  await requireSignIn(texts);
  const result = await remove(id);
  if (!result.success) throw new Error(result.error || texts.failed);
  await removeLocal(id);
}

/** Deletes the member and its purchases of every week. */
export function deleteMemberSync(id: number): Promise<void> {
  return deleteEverywhere(id, syncTexts.deleteMember, apiDeleteMember, deleteMemberRecord);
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
  await storeCreated(ticket, storeTicketRecord);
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
  await updateTicketRecord(ticket);
  return ticket;
}

/** Deletes the mitzva and its purchases of every week. */
export function deleteTicketSync(id: number): Promise<void> {
  return deleteEverywhere(id, syncTexts.deleteTicket, apiDeleteTicket, deleteTicketRecord);
}
