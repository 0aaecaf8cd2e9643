// What the dashboard derives from the week's buyers and the signed-in user at every render.
import type { AccountUser } from '../account/types';
import type { MemberWithPurchases } from '../data/types';
import type { UnpaidMember } from '../email/reminder-types';

export interface WeekFigures {
  totalAmount: number;
  paidAmount: number;
  totalUnpaid: number;
  totalMembers: number;
  totalMitzvot: number;
  unpaidMembers: UnpaidMember[];
}

const price = (value: number | null | undefined) => value ?? 0;

export function weekFigures(buyers: readonly MemberWithPurchases[]): WeekFigures {
  let totalAmount = 0;
  let paidAmount = 0;
  let totalMitzvot = 0;
  const unpaidMembers: UnpaidMember[] = [];
  for (const buyer of buyers) {
    totalAmount += price(buyer.total_price);
    totalMitzvot += buyer.purchases.length;
    const unpaid = buyer.purchases.filter((p) => p.payment_status === 'unpaid');
    for (const p of buyer.purchases) if (p.payment_status === 'paid') paidAmount += price(p.bid_price);
    if (unpaid.length === 0) continue;
    unpaidMembers.push({
      id: buyer.id,
      firstName: buyer.first_name,
      lastName: buyer.last_name,
      amount: unpaid.reduce((sum, p) => sum + price(p.bid_price), 0),
      ...(buyer.email ? { email: buyer.email } : {}),
      ...(buyer.phone ? { phone: buyer.phone } : {}),
      mitzvotNames: unpaid.map((p) => p.mitzva_name).filter((name) => !!name),
    });
  }
  return {
    totalAmount,
    paidAmount,
    totalUnpaid: totalAmount - paidAmount,
    totalMembers: buyers.length,
    totalMitzvot,
    unpaidMembers,
  };
}

export function userNameOf(user: AccountUser | null): string {
  if (!user) return 'משתמש';
  return user.contact_name || user.email;
}

export function userInitialsOf(user: AccountUser | null): string {
  if (!user) return '??';
  const name = userNameOf(user);
  const parts = name.split(' ');
  if (parts.length >= 2) return `${parts[0].charAt(0)}${parts[1].charAt(0)}`;
  return name.substring(0, 2);
}

/** Every purchase of the buyer is paid (and there is at least one). */
export function isFullyPaid(buyer: MemberWithPurchases): boolean {
  return buyer.purchases.length > 0 && buyer.purchases.every((p) => p.payment_status === 'paid');
}
