// Who holds each mitzva in the selected week, as far as the dialog knows, and the fresh read of
// it from the database that decides whether a mitzva is still free.
import { getTicketsWithPurchasers } from '../../data/reports';
import type { TicketWithPurchaser } from '../../data/types';

export interface Sale {
  purchaserId: number;
  purchaserName: string | null;
}

/** The holders of each mitzva (by mitzva id) in the week. */
export type WeekSales = Map<number, Sale[]>;

export function salesOf(rows: readonly TicketWithPurchaser[]): WeekSales {
  const sales: WeekSales = new Map();
  for (const row of rows) {
    if (row.purchaser_id === null || row.purchaser_id === undefined) continue;
    const holders = sales.get(row.id) ?? [];
    holders.push({ purchaserId: row.purchaser_id, purchaserName: row.purchaser_name });
    sales.set(row.id, holders);
  }
  return sales;
}

/** The week's sales as the database holds them now. */
export async function readWeekSales(weekNumber: number, year: number): Promise<WeekSales> {
  return salesOf(await getTicketsWithPurchasers(weekNumber, year));
}

/** A holder of the mitzva other than the member, if any. */
export function otherHolder(sales: WeekSales, mitzvaId: number, memberId: number): Sale | undefined {
  return sales.get(mitzvaId)?.find((sale) => sale.purchaserId !== memberId);
}

export function withSale(sales: WeekSales, mitzvaId: number, sale: Sale): WeekSales {
  const next = new Map(sales);
  next.set(mitzvaId, [...(sales.get(mitzvaId) ?? []).filter((s) => s.purchaserId !== sale.purchaserId), sale]);
  return next;
}

export function withoutSale(sales: WeekSales, mitzvaId: number, memberId: number): WeekSales {
  const next = new Map(sales);
  const rest = (sales.get(mitzvaId) ?? []).filter((sale) => sale.purchaserId !== memberId);
  if (rest.length) next.set(mitzvaId, rest);
  else next.delete(mitzvaId);
  return next;
}

/** The text that refuses a mitzva another member holds. */
export function soldToAnotherText(sale: Sale): string {
  return `מצווה זו כבר נרכשה ע"י ${sale.purchaserName || 'מתפלל אחר'}`;
}
