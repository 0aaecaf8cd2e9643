/** "₪" and the number in the web view's default number format: 1234.5 gives ₪1,234.5. */
export function formatShekels(amount: number): string {
  return `₪${amount.toLocaleString()}`;
}
