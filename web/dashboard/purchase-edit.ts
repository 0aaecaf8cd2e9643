// Writing an edited purchase and the e-mail that tells its buyer.
import type { TicketWithPurchaser } from '../data/types';
import { updateLinkBidPriceSync, updateLinkPriceAndMemberSync } from '../sync/purchases-sync';

/** The decimal number at the start of the text (leading blanks skipped), else 0. */
export function priceOf(text: string): number {
  const value = Number.parseFloat(text);
  return Number.isFinite(value) ? value : 0;
}

/**
 * Stores the new price and, when another buyer is chosen, the move, in one transaction: a
 * refused move leaves the price as it was too. Answers whether the purchase moved.
 */
export async function writePurchaseEdit(
  linkId: number,
  row: TicketWithPurchaser,
  priceText: string,
  buyerId: number | null,
): Promise<{ price: number; moved: boolean }> {
  const price = priceOf(priceText);
  if (buyerId !== null && buyerId !== row.purchaser_id) {
    await updateLinkPriceAndMemberSync(linkId, price, buyerId);
    return { price, moved: true };
  }
  await updateLinkBidPriceSync(linkId, price);
  return { price, moved: false };
}

export function formatIsraeliPrice(price: number): string {
  return new Intl.NumberFormat('he-IL', {
    style: 'currency',
    currency: 'ILS',
    minimumFractionDigits: 2,
    maximumFractionDigits: 2,
  }).format(price);
}

export function purchaseEmailText(firstName: string, mitzvaName: string, price: number): string {
  const amount = formatIsraeliPrice(price);
  return [
    `שלום ${firstName},`,
    '',
    'להלן פירוט הרכישה:',
    '',
    `• ${mitzvaName}: ${amount}`,
    '',
    `סה"כ לתשלום: ${amount}`,
    '',
    'תודה רבה!',
    'בית הכנסת',
  ].join('\n');
}
