// Export: the screen's loaded list as a one-sheet .xlsx workbook, downloaded by the web view.
import { utils, writeFile, type WorkBook } from 'xlsx';
import type { Member, Ticket } from '../../data/types';
import {
  MEMBER_COLUMNS,
  MEMBER_SHEET,
  MEMBER_WIDTHS,
  MITZVA_COLUMNS,
  MITZVA_SHEET,
  MITZVA_WIDTHS,
  memberSheetRow,
  mitzvaSheetRow,
  workbookFileName,
} from './workbook-layout';

function oneSheetWorkbook(rows: Record<string, unknown>[], headers: string[], name: string, widths: number[]) {
  const sheet = utils.json_to_sheet(rows, { header: headers });
  sheet['!cols'] = widths.map((wch) => ({ wch }));
  const workbook = utils.book_new();
  utils.book_append_sheet(workbook, sheet, name);
  return workbook;
}

export function membersWorkbook(members: readonly Member[]): WorkBook {
  const rows = members.map(memberSheetRow);
  return oneSheetWorkbook(rows, Object.values(MEMBER_COLUMNS), MEMBER_SHEET, MEMBER_WIDTHS);
}

export function mitzvotWorkbook(tickets: readonly Ticket[]): WorkBook {
  const rows = tickets.map(mitzvaSheetRow);
  return oneSheetWorkbook(rows, Object.values(MITZVA_COLUMNS), MITZVA_SHEET, MITZVA_WIDTHS);
}

export function exportMembersToExcel(members: readonly Member[]): void {
  writeFile(membersWorkbook(members), workbookFileName(MEMBER_SHEET), { bookType: 'xlsx' });
}

export function exportMitzvotToExcel(tickets: readonly Ticket[]): void {
  writeFile(mitzvotWorkbook(tickets), workbookFileName(MITZVA_SHEET), { bookType: 'xlsx' });
}
