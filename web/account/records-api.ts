// Members, mitzvot and message templates on the service, through the general request.
import { apiRequest } from './api-request';
import type { EmailTemplate, ServiceRecord, ServiceResult } from './types';

export type MemberFields = Record<string, unknown>;

export interface TicketFields {
  name: string;
  price: number;
  notes?: string;
  code?: string;
  available_on_holidays?: boolean | number;
  holidays_only?: boolean | number;
  [field: string]: unknown;
}

const idQuery = (id: number | string) => encodeURIComponent(String(id));
const flag = (value: unknown) => (value === true || value === 1 ? 1 : 0);

function withTicketFlags(fields: TicketFields): TicketFields {
  return {
    ...fields,
    available_on_holidays: flag(fields.available_on_holidays),
    holidays_only: flag(fields.holidays_only),
  };
}

/** The request's result, with one field of the answer object lifted out on success. */
async function lift(
  request: Promise<ServiceResult>,
  field: 'member' | 'ticket' | 'template',
): Promise<ServiceResult> {
  const result = await request;
  if (!result.success) return result;
  const answer = result.data as Record<string, unknown>;
  return { success: true, [field]: answer[field] };
}

export function apiCreateMember(fields: MemberFields): Promise<ServiceResult> {
  return lift(apiRequest('members.php', 'POST', fields), 'member');
}

export function apiUpdateMember(id: number | string, fields: MemberFields): Promise<ServiceResult> {
  return lift(apiRequest(`members.php?id=${idQuery(id)}`, 'PUT', fields), 'member');
}

export async function apiDeleteMember(id: number | string): Promise<ServiceResult> {
  const result = await apiRequest(`members.php?id=${idQuery(id)}`, 'DELETE');
  return result.success ? { success: true } : result;
}

export function apiCreateTicket(fields: TicketFields): Promise<ServiceResult> {
  return lift(apiRequest('tickets.php', 'POST', withTicketFlags(fields)), 'ticket');
}

export function apiUpdateTicket(id: number | string, fields: TicketFields): Promise<ServiceResult> {
  return lift(
    apiRequest(`tickets.php?id=${idQuery(id)}`, 'PUT', withTicketFlags(fields)),
    'ticket',
  );
}

export async function apiDeleteTicket(id: number | string): Promise<ServiceResult> {
  const result = await apiRequest(`tickets.php?id=${idQuery(id)}`, 'DELETE');
  return result.success ? { success: true } : result;
}

export async function apiGetEmailTemplate(key: string): Promise<ServiceResult> {
  const result = await lift(
    apiRequest(`email-templates.php?key=${encodeURIComponent(key)}`),
    'template',
  );
  return result.success ? { success: true, template: result.template as EmailTemplate } : result;
}

export type { ServiceRecord };
