// A buyer who still owes for purchases of the week (or of the year, in the archive).
export interface UnpaidMember {
  id: number;
  firstName: string;
  lastName: string;
  amount: number;
  email?: string;
  phone?: string;
  mitzvotNames?: string[];
}
