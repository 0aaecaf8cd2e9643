// The texts of the payment reminders: the server template filled for one buyer or with tokens
// for several, the built-in text, the per-recipient text, and the one-mitzva reminder.
import { apiGetEmailTemplate } from '../account/service-api';
import type { UnpaidMember } from './reminder-types';
import {
  amountText,
  collapseBlankLines,
  REMINDER_SUBJECT_PREFIX,
  templateSubject,
  templateText,
  todayText,
} from './server-template';
import { fillTemplate } from './templates';

/** Tokens of a text for several buyers, replaced for each recipient at sending. */
export const TOKENS = {
  firstName: '{שם}',
  lastName: '{שם משפחה}',
  amount: '{סכום}',
  mitzvot: '{רשימת מצוות}',
} as const;

const NO_MITZVOT = 'המצוות שרכשת';
const NO_FIRST_NAME = 'מתפלל';

export interface ReminderMessage {
  text: string;
  subject: string;
}

/** The server template's values for one buyer, or the tokens when `buyer` is null (several). */
export function reminderTemplateValues(buyer: UnpaidMember | null, synagogue: string): Record<string, string> {
  const first = buyer ? buyer.firstName || NO_FIRST_NAME : TOKENS.firstName;
  const last = buyer ? buyer.lastName || '' : TOKENS.lastName;
  const amount = buyer ? amountText(buyer.amount) : TOKENS.amount;
  const mitzvot = buyer ? buyer.mitzvotNames.join(', ') || NO_MITZVOT : TOKENS.mitzvot;
  return {
    member_name: first,
    member_first_name: first,
    member_last_name: last,
    synagogue_name: synagogue,
    total_unpaid: amount,
    total_amount: amount,
    unpaid_text: mitzvot,
    unpaid_list: mitzvot,
    mitzvot_list: mitzvot,
    date: todayText(),
    custom_message: '',
  };
}

/** The text used when the service has no template. */
export function builtInReminderText(buyer: UnpaidMember | null, synagogue: string): string {
  const name = buyer ? buyer.firstName || NO_FIRST_NAME : TOKENS.firstName;
  const mitzvot = buyer ? buyer.mitzvotNames.join(', ') || NO_MITZVOT : TOKENS.mitzvot;
  const amount = buyer ? amountText(buyer.amount) : TOKENS.amount;
  return [
    `שלום ${name},`,
    '',
    'תזכורת: יש לך תשלום פתוח עבור מצוות שרכשת.',
    mitzvot,
    '',
    `סה"כ לתשלום: ${amount}`,
    '',
    'בברכה,',
    synagogue,
  ].join('\n');
}

/** The message of the payment reminder from the service's template, else the built-in one. */
export async function loadReminderMessage(buyer: UnpaidMember | null, synagogue: string): Promise<ReminderMessage> {
  const fallback = { text: builtInReminderText(buyer, synagogue), subject: `${REMINDER_SUBJECT_PREFIX}${synagogue}` };
  try {
    const result = await apiGetEmailTemplate('payment_reminder');
    const text = result.success ? templateText(result.template) : null;
    if (text === null) return fallback;
    return {
      text: collapseBlankLines(fillTemplate(text, reminderTemplateValues(buyer, synagogue))),
      subject: templateSubject(result.template?.subject, synagogue, REMINDER_SUBJECT_PREFIX),
    };
  } catch {
    return fallback;
  }
}

function replaceAll(text: string, token: string, value: string): string {
  return text.split(token).join(value);
}

/** The recipient's own text: tokens and the common placeholders replaced by their values. */
export function personalReminderText(text: string, recipient: UnpaidMember): string {
  const names = recipient.mitzvotNames;
  const list = names.length ? names.map((name) => `• ${name}`).join('\n') : `• ${NO_MITZVOT}`;
  const amount = amountText(recipient.amount);
  const steps: [string, string][] = [
    [TOKENS.firstName, recipient.firstName],
    [TOKENS.lastName, recipient.lastName || ''],
    [TOKENS.amount, amount],
    [`• ${TOKENS.mitzvot}`, list],
    [TOKENS.mitzvot, list],
    ['{member_name}', recipient.firstName],
    ['{total_amount}', amount],
    ['{mitzvot_list}', list],
  ];
  return steps.reduce((result, [token, value]) => replaceAll(result, token, value), text);
}

/** The default text of the one-mitzva reminder (the amount clause only for a non-zero price). */
export function mitzvaReminderFallback(mitzvaName: string, price: number | null): string {
  const amount = price ? ` בסכום ₪${price}` : '';
  return `שלום,\nזוהי תזכורת בנוגע לתשלום עבור ${mitzvaName}${amount}.\nתודה רבה!`;
}
