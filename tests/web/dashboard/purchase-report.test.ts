// The week's purchase report: bytes of the CSV and its file name.
import { describe, expect, it } from 'vitest';
import type { MemberWithPurchases, Week } from '../../../web/data/types';
import { buildPurchaseReport, reportFileName } from '../../../web/dashboard/purchase-report';

function buyer(
  id: number,
  first: string,
  last: string,
  phone: string | null,
  purchases: [string, number | null, string][],
): MemberWithPurchases {
  return {
    id, code: String(id), first_name: first, last_name: last, phone, email: null, notes: null,
    notification_preferences: null, created_at: '', updated_at: '',
    purchases: purchases.map(([mitzva_name, bid_price, payment_status], i) => ({
      link_id: id * 10 + i, mitzva_id: i, mitzva_name, bid_price, payment_status,
    })),
    total_price: purchases.reduce((sum, [, price]) => sum + (price ?? 0), 0),
  };
}

describe('purchase report', () => {
  it('writes a BOM, an unquoted header and one quoted line per purchase in buyer order', () => {
    const csv = buildPurchaseReport([
      buyer(1, 'משה "הגדול"', 'כהן', '050-1234567', [['שלישי', 180.5, 'paid'], ['מפטיר', null, 'unpaid']]),
      buyer(2, 'דן', 'לוי', null, [['=HYPERLINK("x")', 36, 'unpaid']]),
      buyer(3, '@נועה', 'צור', '+972501234567', [['-פתיחה', 0, 'paid']]),
    ]);
    const expected =
      '\uFEFFשם מתפלל,טלפון,מצווה,מחיר,סטטוס תשלום\n' +
      '"משה ""הגדול"" כהן","050-1234567","שלישי","180.5","שולם"\n' +
      '"משה ""הגדול"" כהן","050-1234567","מפטיר","0","ממתין"\n' +
      '"דן לוי","","\'=HYPERLINK(""x"")","36","ממתין"\n' +
      '"\'@נועה צור","\'+972501234567","\'-פתיחה","0","שולם"';
    expect(Buffer.from(csv, 'utf8')).toEqual(Buffer.from(expected, 'utf8'));
    expect(Buffer.from(csv, 'utf8').subarray(0, 3)).toEqual(Buffer.from([0xef, 0xbb, 0xbf]));
  });

  const week = (parasha: string | null, week_number = 7, year = 2025) =>
    ({ parasha_name_he: parasha, week_number, year }) as Week;

  it.each([
    [week('נח'), 'דוח_רכישות_נח_2025.csv'],
    [week(null), 'דוח_רכישות_שבוע_7_2025.csv'],
    [week(''), 'דוח_רכישות_שבוע_7_2025.csv'],
    [week('אחרי מות'), 'דוח_רכישות_אחרי מות_2025.csv'],
    [week('../../etc/x\n'), 'דוח_רכישות_.._.._etc_x__2025.csv'],
  ])('names the file of %o %s', (w, name) => {
    expect(reportFileName(w)).toBe(name);
  });
});
