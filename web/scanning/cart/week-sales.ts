// Who holds each mitzva in the selected week, as far as the dialog knows (for the quick-add
// chips). Whether a mitzva is still free is decided by the database when it is written.
import type { Holder } from '../../data/purchases';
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

/** A holder's first and last name, or null when the row has neither. */
export function holderName(holder: Holder): string | null {
  const name = [holder.firstName, holder.lastName].filter(Boolean).join(' ');
  return name || null;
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
