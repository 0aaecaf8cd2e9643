// The client's own failure texts, shown to the user as they stand.
export const serviceTexts = {
  notSignedIn: 'לא מחובר',
  communication: 'שגיאת תקשורת',
  communicationPrefix: 'שגיאת תקשורת: ',
  communicationCheckInternet: 'שגיאת תקשורת. בדוק את חיבור האינטרנט.',
  loginFailed: 'שגיאה בהתחברות',
  noRefreshToken: 'No refresh token',
  sessionExpired: 'Session expired',
  forgotPasswordFailed: 'שגיאה בשליחת הסיסמה',
  downloadFailed: 'שגיאה בהורדת נתונים',
  uploadFailed: 'שגיאה בהעלאת נתונים',
  updateCheckFailed: 'שגיאה בבדיקת עדכונים',
  emptyAnswer: 'תגובה ריקה מהשרת',
  operationFailed: 'שגיאה בביצוע הפעולה',
  serverError: (status: number) => `שגיאת שרת (${status})`,
} as const;
