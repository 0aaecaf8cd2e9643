// Cart items built from stored purchases, and the cart's sums.
import type { TicketWithLink } from '../../data/types';
import type { CartItem } from './types';

/** A stored purchase as a cart item: its stored price, 0 included; the list price only when none is stored. */
export function itemFromPurchase(row: TicketWithLink): CartItem {
  const stored = row.bid_price;
  const price = typeof stored === 'number' && Number.isFinite(stored) ? stored : (row.price ?? 0);
  return { mitzva: row, price, link_id: row.link_id ?? 0 };
}

export function cartTotal(cart: readonly CartItem[]): number {
  return cart.reduce((sum, item) => sum + item.price, 0);
}
