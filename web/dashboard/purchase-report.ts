// The week's purchase report: a CSV text in UTF-8 with a byte-order mark, one line per purchase.
import { fullName } from '../data/member-name';
import type { MemberWithPurchases, Week } from '../data/types';

export const REPORT_TYPE = 'text/csv;charset=utf-8;';
const HEADER = ['שם מתפלל', 'טלפון', 'מצווה', 'מחיר', 'סטטוס תשלום'].join(',');

// The office opens this file in a spreadsheet: a text that begins like a formula is kept as
// text by a leading apostrophe, so the spreadsheet never runs it.
function asText(value: string): string {
  return /^[=+\-@]/.test(value) ? `'${value}` : value;
}

function quoted(value: string): string {
  return `"${value.replace(/"/g, '""')}"`;
}

export function buildPurchaseReport(buyers: readonly MemberWithPurchases[]): string {
  const lines = [HEADER];
  for (const buyer of buyers) {
    const name = asText(fullName(buyer));
    const phone = asText(buyer.phone ?? '');
    for (const purchase of buyer.purchases) {
      const fields = [
        name,
        phone,
        asText(purchase.mitzva_name ?? ''),
        String(purchase.bid_price ?? 0),
        purchase.payment_status === 'paid' ? 'שולם' : 'ממתין',
      ];
      lines.push(fields.map(quoted).join(','));
    }
  }
  return `\uFEFF${lines.join('\n')}`;
}

// A week's name may hold anything: path separators and control characters never reach the
// file name, so it stays one base name in the Downloads folder.
function safePart(text: string): string {
  // eslint-disable-next-line no-control-regex -- control characters are what this removes
  return text.replace(/[/\\\u0000-\u001f\u007f]/g, '_');
}

export function reportFileName(week: Week): string {
  const name = week.parasha_name_he || `שבוע_${week.week_number}`;
  return `דוח_רכישות_${safePart(name)}_${week.year}.csv`;
}

/** Hands the report to the host's download through a temporary link. */
export function downloadReport(text: string, fileName: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: REPORT_TYPE }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  document.body.removeChild(link);
  URL.revokeObjectURL(url);
}
