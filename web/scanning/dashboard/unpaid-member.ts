/** One buyer with unpaid purchases, as the unpaid widget and the reminder dialog take it. */
export interface UnpaidMember {
  id: number;
  firstName: string;
  lastName: string;
  amount: number;
  email?: string;
  phone?: string;
  mitzvotNames?: string[];
}
