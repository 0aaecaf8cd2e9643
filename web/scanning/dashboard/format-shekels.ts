/** Money text: "₪" followed by the amount in the user's default number format. */
export function formatShekels(amount: number): string {
  return `₪${amount.toLocaleString()}`;
}
