// The purchase summary shown when a sale is finished: the service's "scan_confirmation"
// template filled for the member and the cart, else a built-in text; and its sending by e-mail.
import { apiGetEmailTemplate } from '../account/records-api';
import { getStoredUser } from '../account/stored-sign-in';
import { fullName } from '../data/member-name';
import type { Member } from '../data/types';
import { sendTemplatedEmail } from '../email/email-service';
import type { CartItem } from './cart/types';

export const DEFAULT_SYNAGOGUE = 'בית הכנסת';
export const SUMMARY_TEMPLATE_KEY = 'scan_confirmation';

export interface SummaryParts {
  memberName: string;
  firstName: string;
  lastName: string;
  synagogueName: string;
  list: string;
  total: number;
}

export interface SummaryWeek {
  parashaName?: string | null;
  shabbatDate?: string | null;
}

export interface Summary {
  message: string;
  subject: string;
}

export function summaryParts(member: Member, cart: readonly CartItem[], synagogueName: string): SummaryParts {
  return {
    memberName: fullName(member),
    firstName: member.first_name,
    lastName: member.last_name,
    synagogueName,
    list: cart.map((item) => `• ${item.mitzva.name} - ₪${item.price}`).join('\n'),
    total: cart.reduce((sum, item) => sum + item.price, 0),
  };
}

/** The built-in text; empty without a member or with an empty cart. */
export function buildDefaultMessage(member: Member | null, cart: readonly CartItem[]): string {
  if (!member || cart.length === 0) return '';
  const parts = summaryParts(member, cart, DEFAULT_SYNAGOGUE);
  return [
    `שלום ${parts.memberName},`,
    '',
    'תודה רבה על רכישת המצוות!',
    '',
    parts.list,
    '',
    `סה"כ: ₪${parts.total}`,
    '',
    'שבת שלום!',
  ].join('\n');
}

export function defaultSubject(synagogueName: string): string {
  return `סיכום רכישה - ${synagogueName}`;
}

/** HTML of a template as plain text. */
export function htmlToText(html: string): string {
  return html
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/p>/gi, '\n\n')
    .replace(/<\/div>/gi, '\n')
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/g, ' ')
    .replace(/&amp;/g, '&')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .trim();
}

/** A week's calendar date text (YYYY-MM-DD) as that local day. */
function localDay(dateText: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(dateText);
  if (!match) return null;
  return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
}

function shortToday(now: Date): string {
  return now.toLocaleDateString('he-IL');
}

/** Fills every placeholder of a template text; values go in as plain text. */
export function fillTemplate(text: string, parts: SummaryParts, week: SummaryWeek, now = new Date()): string {
  const shabbat = week.shabbatDate ? localDay(week.shabbatDate) : null;
  const values: [string, string][] = [
    ['{member_name}', parts.memberName],
    ['{member_first_name}', parts.firstName],
    ['{member_last_name}', parts.lastName],
    ['{synagogue_name}', parts.synagogueName],
    ['{mitzvot_list}', parts.list],
    ['{mitzvot_text}', parts.list],
    ['{total_amount}', `₪${parts.total.toLocaleString()}`],
    ['{date}', shortToday(now)],
    ['{custom_message}', ''],
    [
      '{shabbat_date}',
      shabbat
        ? shabbat.toLocaleDateString('he-IL', { day: 'numeric', month: 'long', year: 'numeric' })
        : shortToday(now),
    ],
    ['{parasha_name}', week.parashaName ?? ''],
  ];
  let filled = text;
  for (const [placeholder, value] of values) filled = filled.split(placeholder).join(value);
  // Three or more line breaks in one stretch of white space leave one empty line.
  return filled.replace(/\n(?:[^\S\n]*\n){2,}/g, '\n\n');
}

function synagogueOfSignedInUser(): string {
  return getStoredUser()?.synagogue_name || DEFAULT_SYNAGOGUE;
}

/** The summary for the member's cart: the service's template when it has one, else the built-in text. */
export async function buildSummary(
  member: Member,
  cart: readonly CartItem[],
  week: SummaryWeek,
): Promise<Summary> {
  const synagogueName = synagogueOfSignedInUser();
  const fallback = { message: buildDefaultMessage(member, cart), subject: defaultSubject(synagogueName) };
  try {
    const result = await apiGetEmailTemplate(SUMMARY_TEMPLATE_KEY);
    const template = result.success ? result.template : undefined;
    if (!template) return fallback;
    let candidate = template.text_template ?? '';
    if (!candidate.trim() && template.html_template) candidate = htmlToText(template.html_template);
    if (!candidate.trim()) return fallback;
    const message = fillTemplate(candidate, summaryParts(member, cart, synagogueName), week);
    const subject = template.subject
      ? template.subject.split('{synagogue_name}').join(synagogueName)
      : defaultSubject(synagogueName);
    return { message, subject };
  } catch {
    return fallback;
  }
}

/**
 * Sends a finished sale's summary to the member by e-mail. Rejects with the failure's text when
 * the member is unknown, has no address, or the e-mail service could not send it.
 */
export async function sendPurchaseSummary(
  memberId: number,
  members: readonly Member[],
  message: string,
  subject: string | undefined,
): Promise<void> {
  const member = members.find((candidate) => candidate.id === memberId);
  if (!member) throw new Error('המתפלל לא נמצא');
  if (!member.email) throw new Error('למתפלל אין כתובת מייל');
  const result = await sendTemplatedEmail(
    member.email,
    fullName(member),
    message,
    synagogueOfSignedInUser(),
    subject,
  );
  if (!result.success) throw new Error(result.error || 'שגיאה בשליחת המייל');
}
