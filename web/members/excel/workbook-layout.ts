// The columns of the members and mitzvot workbooks: header texts (row 1), values and widths.
import type { Member, Ticket } from '../../data/types';

export const MEMBER_SHEET = 'מתפללים';
export const MITZVA_SHEET = 'מצוות';

export const MEMBER_COLUMNS = {
  firstName: 'שם פרטי',
  lastName: 'שם משפחה',
  phone: 'טלפון',
  email: 'אימייל',
  notes: 'הערות',
} as const;

export const MITZVA_COLUMNS = {
  name: 'שם המצווה',
  price: 'מחיר',
  notes: 'הערות',
  availableOnHolidays: 'זמינה בחגים',
  holidaysOnly: 'חגים בלבד',
} as const;

export const MEMBER_WIDTHS = [15, 15, 15, 25, 20];
export const MITZVA_WIDTHS = [20, 10, 20, 12, 12];

const YES = 'כן';
const NO = 'לא';
export const FLAG_YES = YES;

export function memberSheetRow(member: Member): Record<string, string> {
  return {
    [MEMBER_COLUMNS.firstName]: member.first_name,
    [MEMBER_COLUMNS.lastName]: member.last_name,
    [MEMBER_COLUMNS.phone]: member.phone ?? '',
    [MEMBER_COLUMNS.email]: member.email ?? '',
    [MEMBER_COLUMNS.notes]: member.notes ?? '',
  };
}

export function mitzvaSheetRow(ticket: Ticket): Record<string, string | number> {
  return {
    [MITZVA_COLUMNS.name]: ticket.name,
    [MITZVA_COLUMNS.price]: ticket.price || 0,
    [MITZVA_COLUMNS.notes]: ticket.notes ?? '',
    [MITZVA_COLUMNS.availableOnHolidays]: ticket.available_on_holidays === 1 ? YES : NO,
    [MITZVA_COLUMNS.holidaysOnly]: ticket.holidays_only === 1 ? YES : NO,
  };
}

/** "<prefix>_YYYY-MM-DD.xlsx" with the UTC date. */
export function workbookFileName(prefix: string, now = new Date()): string {
  return `${prefix}_${now.toISOString().slice(0, 10)}.xlsx`;
}
