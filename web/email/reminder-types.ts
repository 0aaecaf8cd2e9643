/** One buyer with unpaid purchases in the selected week, as the dashboard builds it. */
export interface UnpaidMember {
  id: number;
  firstName: string;
  lastName: string;
  /** The sum of the unpaid purchases' prices. */
  amount: number;
  /** Absent when empty. */
  email?: string;
  /** Absent when empty. */
  phone?: string;
  /** The names of the unpaid purchases' mitzvot. */
  mitzvotNames: string[];
}
