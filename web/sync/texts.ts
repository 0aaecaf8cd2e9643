// Failure texts of the synchronisation that callers show.
export const syncTexts = {
  notSignedIn: 'לא מחובר',
  otherAccount: 'הנתונים המקומיים שייכים לחשבון אחר',
  unknownError: 'Unknown error',
  backedUp: 'הנתונים המקומיים גובו לפני ההורדה אל: ',
  uploadRefused: 'השרת דחה את העלאת השינויים המקומיים: ',
  createMember: { signedOut: 'לא מחובר - יש להתחבר כדי להוסיף מתפללים', failed: 'שגיאה ביצירת מתפלל' },
  updateMember: { signedOut: 'לא מחובר - יש להתחבר כדי לעדכן מתפללים', failed: 'שגיאה בעדכון מתפלל' },
  deleteMember: { signedOut: 'לא מחובר - יש להתחבר כדי למחוק מתפללים', failed: 'שגיאה במחיקת מתפלל' },
  createTicket: { signedOut: 'לא מחובר - יש להתחבר כדי להוסיף מצוות', failed: 'שגיאה ביצירת מצווה' },
  updateTicket: { signedOut: 'לא מחובר - יש להתחבר כדי לעדכן מצוות', failed: 'שגיאה בעדכון מצווה' },
  deleteTicket: { signedOut: 'לא מחובר - יש להתחבר כדי למחוק מצוות', failed: 'שגיאה במחיקת מצווה' },
} as const;

/** The message of a failure: an Error's message or a plain text, else "Unknown error". */
export function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message || syncTexts.unknownError;
  if (typeof failure === 'string' && failure !== '') return failure;
  return syncTexts.unknownError;
}
