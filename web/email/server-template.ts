// The vendor's server templates (payment reminder, purchase summary): their text, the blank-line
// rule, the subject, and the values that fill them.
import { getStoredUser } from '../account/stored-sign-in';
import type { EmailTemplate } from '../account/types';

export const DEFAULT_SYNAGOGUE_NAME = 'בית הכנסת';
export const REMINDER_SUBJECT_PREFIX = 'תזכורת תשלום - ';
export const SUMMARY_SUBJECT_PREFIX = 'סיכום רכישה - ';

const ENTITIES: Record<string, string> = { nbsp: ' ', amp: '&', lt: '<', gt: '>', quot: '"' };

/**
 * The HTML as plain text: line breaks for br, closing p and closing div tags, other tags
 * dropped, the five common entities decoded in one pass (so "&amp;lt;" stays "&lt;"), trimmed.
 */
export function htmlToText(html: string): string {
  return html
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/p>/gi, '\n\n')
    .replace(/<\/div>/gi, '\n')
    .replace(/<[^>]+>/g, '')
    .replace(/&(nbsp|amp|lt|gt|quot);/g, (_, name: string) => ENTITIES[name]!)
    .trim();
}

/** The template's text, or null when the template is missing or holds only white space. */
export function templateText(template: EmailTemplate | null | undefined): string | null {
  if (!template) return null;
  const text = template.text_template?.trim()
    ? template.text_template
    : template.html_template
      ? htmlToText(template.html_template)
      : '';
  return text.trim() ? text : null;
}

/** Cuts every run of three or more line breaks (white space between them) to one blank line. */
export function collapseBlankLines(text: string): string {
  return text.replace(/(?:\r?\n[^\S\r\n]*){2,}\r?\n/g, '\n\n');
}

/** The template's subject with the synagogue's name, else the prefix and that name. */
export function templateSubject(subject: string | null | undefined, synagogue: string, fallbackPrefix: string): string {
  return subject ? subject.split('{synagogue_name}').join(synagogue) : `${fallbackPrefix}${synagogue}`;
}

/** The signed-in account's synagogue, else the generic name. */
export function storedSynagogueName(): string {
  return getStoredUser()?.synagogue_name || DEFAULT_SYNAGOGUE_NAME;
}

/** "₪" and the amount in the default number format (grouped, at most three decimals). */
export function amountText(amount: number): string {
  return `₪${new Intl.NumberFormat().format(amount)}`;
}

/** Today in the Hebrew locale's short numeric form (day.month.year). */
export function todayText(now: Date = new Date()): string {
  return now.toLocaleDateString('he-IL');
}
