// The purchase cart's records.
import type { Member, Ticket, TicketWithLink, TicketWithPurchaser } from '../../data/types';

/** A mitzva in the cart: a week row of the dashboard or a row read back with the member's purchases. */
export type CartMitzva = TicketWithPurchaser | TicketWithLink | (Ticket & Partial<TicketWithLink>);

/** One entry of the cart. */
export interface CartItem {
  mitzva: CartMitzva;
  /** Shown, and stored as the purchase's `bid_price`. */
  price: number;
  /** The purchase already written; 0 when none is known. */
  link_id: number;
}

/** What finishes a sale: member id, the whole cart, the send flag, and with it text and subject. */
export type SaveHandler = (
  memberId: number,
  cart: CartItem[],
  send: boolean,
  message?: string,
  subject?: string,
) => Promise<void>;

export type StatusKind = 'success' | 'error';

export interface StatusLine {
  success: string;
  error: string;
}

export type { Member };
